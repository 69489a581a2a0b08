// SPDX-License-Identifier: Proprietary
// The delivery history: two packages of one month and their difference, the file's round trip, and
// a history that cannot be read or written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "engine/HistoricoEnvios.h"
#include "support/Files.h"

namespace fs = std::filesystem;
using namespace simce;
using namespace simce::engine;

namespace {

// Writes the files of a package (lines joined by CR LF) and an archive stand-in, and describes it.
Envio pacote(const fs::path& pasta,
             const std::vector<std::pair<std::string, std::vector<std::string>>>& arquivos,
             const std::string& bytesDoArquivo = "zip") {
    fs::create_directories(pasta);
    std::vector<fs::path> caminhos;
    for (const auto& [nome, linhas] : arquivos) {
        std::string texto;
        for (const auto& l : linhas)
            texto += l + "\r\n";
        test::WriteFile(pasta / nome, texto);
        caminhos.push_back(pasta / nome);
    }
    test::WriteFile(pasta / "057202601P000001.zip", bytesDoArquivo);
    return DescreveEnvio("202601", "X - Padrão", pasta / "057202601P000001.zip", caminhos);
}

std::string descreve(const std::vector<DiferencaArquivo>& ds) {
    std::string t;
    for (const auto& d : ds) {
        t += d.nome + " " + std::to_string(static_cast<int>(d.situacao)) + " +" +
             std::to_string(d.incluidas) + " -" + std::to_string(d.removidas) + " ~" +
             std::to_string(d.alteradas) + ":";
        for (const auto& l : d.linhas)
            t += std::string(" ") + "IRA"[static_cast<int>(l.tipo)] + std::to_string(l.antes) + "/" +
                 std::to_string(l.depois);
        t += "\n";
    }
    return t;
}

}  // namespace

TEST(HistoricoEnvios, Sha256OfKnownTexts) {
    EXPECT_EQ(Sha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Two blocks: the padding does not fit after 56 bytes.
    EXPECT_EQ(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256(std::string(1000, 'a')),
              "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

TEST(HistoricoEnvios, TwoPackagesOfOneMonthAndTheirDifference) {
    test::TempDir dir;
    const Envio primeiro = pacote(dir.path() / "1", {{"NE202601.DCD", {"a", "b", "c", "d", "e", "f"}},
                                                     {"GE202601.BAS", {"g1", "g2"}},
                                                     {"CP202601.DCD", {"x"}}});
    const Envio segundo =
        pacote(dir.path() / "2",
               {{"NE202601.DCD", {"a", "B", "c", "e", "f", "f2", "f3"}},  // b changed, d gone, 2 new
                {"GE202601.BAS", {"g1", "g2"}},                           // the same
                {"NP202601.DCD", {"p1", "p2"}}},                          // new; CP dropped
               "zip2");
    EXPECT_EQ(primeiro.mes, "202601");
    EXPECT_EQ(primeiro.arquivo, "057202601P000001.zip");
    EXPECT_EQ(primeiro.sha256, Sha256("zip"));
    ASSERT_EQ(primeiro.arquivos.size(), 3u);
    EXPECT_EQ(primeiro.arquivos[0].nome, "CP202601.DCD");  // in name order
    EXPECT_EQ(primeiro.totalLinhas(), 9);

    const auto ds = ComparaEnvios(primeiro, segundo);
    EXPECT_EQ(descreve(ds),
              "CP202601.DCD 1 +0 -1 ~0:\n"
              "NE202601.DCD 2 +2 -1 ~1: A2/2 R4/0 I0/6 I0/7\n"
              "NP202601.DCD 0 +2 -0 ~0:\n");
    EXPECT_TRUE(ComparaEnvios(primeiro, primeiro).empty());
}

TEST(HistoricoEnvios, AFileTooDifferentIsCountedNotListed) {
    test::TempDir dir;
    std::vector<std::string> antes, depois;
    for (int i = 0; i < 3000; ++i) {
        antes.push_back("a" + std::to_string(i));
        depois.push_back("b" + std::to_string(i));
    }
    const auto ds = ComparaEnvios(pacote(dir.path() / "1", {{"NE202601.DCD", antes}}),
                                  pacote(dir.path() / "2", {{"NE202601.DCD", depois}}));
    ASSERT_EQ(ds.size(), 1u);
    EXPECT_TRUE(ds[0].demais);
    EXPECT_TRUE(ds[0].linhas.empty());
    EXPECT_EQ(ds[0].removidas, 3000);
    EXPECT_EQ(ds[0].incluidas, 3000);
}

// Changes at both ends of a long file, too many to pair up: the counts are the lines that differ, not
// the span of equal lines between the first and the last difference.
TEST(HistoricoEnvios, AFileTooDifferentCountsTheLinesThatDiffer) {
    test::TempDir dir;
    std::vector<std::string> antes, depois;
    for (int i = 0; i < 20000; ++i) {
        antes.push_back("l" + std::to_string(i));
        const bool muda = i < 1100 || i >= 20000 - 1100;
        depois.push_back((muda ? "m" : "l") + std::to_string(i));
    }
    depois.push_back("nova");
    const auto ds = ComparaEnvios(pacote(dir.path() / "1", {{"NE202601.DCD", antes}}),
                                  pacote(dir.path() / "2", {{"NE202601.DCD", depois}}));
    ASSERT_EQ(ds.size(), 1u);
    EXPECT_TRUE(ds[0].demais);
    EXPECT_EQ(ds[0].removidas, 2200);
    EXPECT_EQ(ds[0].incluidas, 2201);
    EXPECT_EQ(ds[0].linhasAntes, 20000);
    EXPECT_EQ(ds[0].linhasDepois, 20001);
}

// Lines are hashed as they are read, whatever their ends: CR LF, LF, or none on the last line give the
// same lines; a CR inside a line stays part of it.
TEST(HistoricoEnvios, LineEndsOfTheFilesDescribed) {
    struct Caso {
        const char* nome;
        std::string bytes;
        long linhas;
        bool comoCrLf;  // the same hashes as "a\r\nb\r\n"
    };
    const Caso casos[] = {
        {"CR LF", "a\r\nb\r\n", 2, true},
        {"LF", "a\nb\n", 2, true},
        {"last line without an end", "a\r\nb", 2, true},
        {"last line ending in CR", "a\r\nb\r", 2, true},
        {"CR inside a line", "a\rb\r\n", 1, false},
        {"empty file", "", 0, false},
        {"one empty line", "\r\n", 1, false},
        {"a long line", std::string(300000, 'x') + "\n", 1, false},
    };
    test::TempDir dir;
    test::WriteFile(dir.path() / "X.zip", "zip");
    test::WriteFile(dir.path() / "R.DCD", "a\r\nb\r\n");
    const auto referencia =
        DescreveEnvio("202601", "X", dir.path() / "X.zip", {dir.path() / "R.DCD"}).arquivos[0].hashes;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        test::WriteFile(dir.path() / "C.DCD", c.bytes);
        const Envio e = DescreveEnvio("202601", "X", dir.path() / "X.zip", {dir.path() / "C.DCD"});
        ASSERT_EQ(e.arquivos.size(), 1u);
        EXPECT_EQ(e.arquivos[0].linhas, c.linhas);
        EXPECT_EQ(e.arquivos[0].hashes == referencia, c.comoCrLf);
    }
}

// Waits a few seconds for a read of `fifo`; a reader still waiting then is released (a writer opens
// and closes the FIFO), so that a failing test fails instead of hanging.
template <typename T>
bool prontoSemEsperarPelaFifo(std::future<T>& pendente, const fs::path& fifo) {
    if (pendente.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return true;
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    pendente.wait();
    return false;
}

// A history or a package file that is a FIFO is refused at once, never waited on.
TEST(HistoricoEnvios, AFifoIsRefusedNotWaitedOn) {
    test::TempDir dir;
    const fs::path historico = ArquivoHistorico(dir.path());
    ASSERT_EQ(::mkfifo(historico.c_str(), 0600), 0);
    auto lendo = std::async(std::launch::async, [&] {
        std::vector<Envio> lidos;
        return LeHistorico(historico, lidos);
    });
    ASSERT_TRUE(prontoSemEsperarPelaFifo(lendo, historico));
    const platform::FileOutcome lido = lendo.get();
    EXPECT_FALSE(lido);
    EXPECT_NE(lido.error.find("HISTORICO_ENVIOS.XML"), std::string::npos) << lido.error;
    auto gravando = std::async(std::launch::async, [&] { return RegistraEnvio(historico, Envio{}); });
    ASSERT_TRUE(prontoSemEsperarPelaFifo(gravando, historico));
    EXPECT_FALSE(gravando.get()) << "a history that cannot be read is never replaced";
    EXPECT_TRUE(fs::is_fifo(historico));

    const fs::path fifo = dir.path() / "NE202601.DCD";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    test::WriteFile(dir.path() / "X.zip", "zip");
    auto descrevendo = std::async(std::launch::async, [&] {
        try {
            DescreveEnvio("202601", "X", dir.path() / "X.zip", {fifo});
            return std::string("described");
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
    });
    ASSERT_TRUE(prontoSemEsperarPelaFifo(descrevendo, fifo));
    EXPECT_NE(descrevendo.get().find("NE202601.DCD"), std::string::npos);
}

TEST(HistoricoEnvios, TheFileKeepsEveryPackageAndFailuresLeaveItWhole) {
    test::TempDir dir;
    const fs::path historico = ArquivoHistorico(dir.path());
    std::vector<Envio> lidos;
    ASSERT_TRUE(LeHistorico(historico, lidos)) << "a missing history is empty";
    EXPECT_TRUE(lidos.empty());

    const Envio a = pacote(dir.path() / "1", {{"NE202601.DCD", {"a", "b"}}, {"XX202601.DCD", {}}});
    const Envio b = pacote(dir.path() / "2", {{"NE202601.DCD", {"a", "c"}}});
    ASSERT_TRUE(RegistraEnvio(historico, a));
    ASSERT_TRUE(RegistraEnvio(historico, b));
    ASSERT_TRUE(LeHistorico(historico, lidos));
    ASSERT_EQ(lidos.size(), 2u);
    EXPECT_EQ(lidos[0].tipoEnvio, "X - Padrão");
    EXPECT_EQ(lidos[0].sha256, a.sha256);
    EXPECT_EQ(lidos[0].data, a.data);
    ASSERT_EQ(lidos[0].arquivos.size(), 2u);
    EXPECT_EQ(lidos[0].arquivos[0].hashes, a.arquivos[0].hashes);
    EXPECT_EQ(lidos[0].arquivos[1].linhas, 0);
    EXPECT_EQ(descreve(ComparaEnvios(lidos[0], lidos[1])), descreve(ComparaEnvios(a, b)));

    // A write that fails leaves the history as it was.
    const std::string antes = test::ReadFile(historico);
    platform::testing::failWritesAt(platform::testing::WriteStep::Rename);
    EXPECT_FALSE(RegistraEnvio(historico, b));
    platform::testing::failWritesAt(platform::testing::WriteStep::None);
    EXPECT_EQ(test::ReadFile(historico), antes);

    // A damaged history is an error and is never replaced.
    test::WriteFile(historico, antes.substr(0, antes.size() / 2));
    EXPECT_FALSE(LeHistorico(historico, lidos));
    EXPECT_TRUE(lidos.empty());
    EXPECT_FALSE(RegistraEnvio(historico, b));
    EXPECT_EQ(test::ReadFile(historico), antes.substr(0, antes.size() / 2));
    std::string trocado = antes;
    trocado.replace(trocado.find("LINHAS=\"2\""), 10, "LINHAS=\"3\"");
    test::WriteFile(historico, trocado);
    EXPECT_FALSE(LeHistorico(historico, lidos)) << "line count and hashes disagree";
}
