// SPDX-License-Identifier: Proprietary
// The memory a payroll file takes while it is read and checked, counted by this program's own
// operator new: a line of nothing but commas costs no more than its item limit, and a file of many
// sound lines little more than its own bytes. (A program of its own, since it replaces the global
// allocation functions.)
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "folha/ArquivosFolha.h"
#include "folha/ComparaFolha.h"
#include "folha/ImportaFolha.h"

namespace {

std::atomic<std::size_t> emUso{0};
std::atomic<std::size_t> pico{0};
constexpr std::size_t kCabecalho = alignof(std::max_align_t);

void* aloca(std::size_t n) {
    void* bloco = std::malloc(n + kCabecalho);
    if (!bloco) throw std::bad_alloc();
    *static_cast<std::size_t*>(bloco) = n;
    const std::size_t agora = emUso.fetch_add(n) + n;
    std::size_t anterior = pico.load();
    while (agora > anterior && !pico.compare_exchange_weak(anterior, agora)) {
    }
    return static_cast<char*>(bloco) + kCabecalho;
}

void libera(void* p) noexcept {
    if (!p) return;
    char* bloco = static_cast<char*>(p) - kCabecalho;
    emUso.fetch_sub(*reinterpret_cast<std::size_t*>(bloco));
    std::free(bloco);
}

}  // namespace

void* operator new(std::size_t n) {
    return aloca(n);
}
void* operator new[](std::size_t n) {
    return aloca(n);
}
void operator delete(void* p) noexcept {
    libera(p);
}
void operator delete[](void* p) noexcept {
    libera(p);
}
void operator delete(void* p, std::size_t) noexcept {
    libera(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    libera(p);
}

namespace simce::folha {
namespace {

// The most memory `f` had allocated at once beyond what was allocated before it began.
template <typename F>
std::size_t picoDurante(F&& f) {
    const std::size_t antes = emUso.load();
    pico.store(antes);
    f();
    return pico.load() - antes;
}

constexpr std::size_t kMiB = 1024 * 1024;

TEST(MemoriaDaFolha, ALineOfCommasCostsNoMoreThanItsItemLimit) {
    for (const ArquivoFolha* arquivo : {ArquivoFolhaDe(951), ArquivoFolhaDe(958)}) {
        SCOPED_TRACE(arquivo->codigo);
        std::string virgulas(4 * kMiB, ',');
        long recusas = 0;
        // The bytes are handed over, not copied: what the reading adds is its own.
        const std::size_t extra = picoDurante([&] {
            const ArquivoLido lido = LeArquivoFolha(std::move(virgulas), *arquivo, 2026, 1);
            recusas = lido.totalRejeicoes;
        });
        EXPECT_EQ(recusas, 1);
        EXPECT_LT(extra, 64u * 1024u) << "bytes além do arquivo";
    }
}

TEST(MemoriaDaFolha, AFileOfSoundLinesTakesLittleMoreThanItsBytes) {
    const ArquivoFolha& af = *ArquivoFolhaDe(959);
    std::string bytes;
    for (int k = 0; k < 50000; ++k)
        bytes += "\"959\",\"057\",20260101,\"02\",\"01\",202601,\"AN\",20260125,\"" +
                 std::to_string(10000000000LL + k) + "\",\"1\",\"1\",\"P1\",1001,1.00,\"1\",202601,40\r\n";
    const std::size_t tamanho = bytes.size();
    std::size_t registros = 0;
    const std::size_t extra = picoDurante([&] {
        const ArquivoLido lido = LeArquivoFolha(std::move(bytes), af, 2026, 1);
        registros = lido.registros();
    });
    EXPECT_EQ(registros, 50000u);
    // Where each record's line is, and little else; the items are split again when stored.
    EXPECT_LT(extra, tamanho / 2) << tamanho << " bytes no arquivo";
}

TEST(MemoriaDaFolha, TheComparisonLooksAtTheFirstItemsOfALineOnly) {
    const std::string virgulas(4 * kMiB, ',');
    std::size_t recusadas = 0;
    const std::size_t extra = picoDurante([&] { recusadas = LeArquivoDaFolha(virgulas).recusadas.size(); });
    EXPECT_EQ(recusadas, 0u);  // ten empty items: a sheet without a date or an amount
    EXPECT_LT(extra, 64u * 1024u);
}

}  // namespace
}  // namespace simce::folha
