// SPDX-License-Identifier: Proprietary
// Runs one golden case: a fixture database, a generation run, and the files, findings, statuses and
// cover-letter rows the case expects. Expected lines are written by hand from the layouts' field
// tables; there is deliberately no way to regenerate them from the program's output.
//
//   golden_runner CASE      runs one case on a fresh schema-only database
//
// A case file has sections:
//   [run]            key = value: referencia (00-12), responsabilidade (PR|CA|UG), tipo (X|O|M|E|A),
//                    consolidar (sim|nao), municipio, entidade, arquivos (codes to tick), base (none)
//   [setup]          SQL run after tests/golden/base.sql
//   [file NAME]      the exact lines of an output file (Windows-1252 and CR LF on disk)
//   [no file NAME]   a file that must not exist
//   [findings]       STATUS|CODE|SEQ|ID|ERRO|CORRIGIR|SOLUCAO[|LINHA], in log order; absent = none
//   [status]         NAME = status code of its row ("-" for no row), outcome = success|nothing|errors|
//                    refused|stopped|failed
//   [oficio]         CODE|ORDEM|LINHAS|VALOR|OBS for every cover-letter row, in order
//   [schema]         FILE|LINE|FIELD for each record field the case writes against its layout's
//                    schema on purpose (bad data the layout writes as it is); every other record of
//                    every file written must parse against the schema of its layout
// Lines are taken verbatim (trailing blanks count). Lines starting with "#" before the first section
// are comments.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "db/Database.h"
#include "devdb/DevDb.h"
#include "devdb/ScriptRunner.h"
#include "engine/Catalog.h"
#include "engine/GenerationRun.h"
#include "funcoes/Funcoes.h"
#include "layouts/Layouts.h"
#include "support/TestSupport.h"
#include "validacao/Registro.h"

namespace fs = std::filesystem;
using namespace simce;

namespace {

// A case-file section: the text between the brackets of its header and the lines under it, taken
// verbatim except for a stripped CR and the trailing blank lines parseCase drops.
struct Section {
    std::string name;
    std::vector<std::string> lines;
};

// Splits a case file into sections in file order; duplicate names are kept, and runCase's section
// lookup returns the first one.
std::vector<Section> parseCase(const std::string& text) {
    std::vector<Section> sections;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A header needs at least one character between the brackets, so "[]" is an ordinary line;
        // any other line shaped like "[x]" starts a new section, even inside a file's expected
        // lines.
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            sections.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        if (sections.empty()) continue;  // comments before the first section
        sections.back().lines.push_back(line);
    }
    // Blank lines at the end of a section separate sections; they are not content.
    for (auto& s : sections)
        while (!s.lines.empty() && s.lines.back().empty())
            s.lines.pop_back();
    return sections;
}

// Reads "key = value" lines, splitting at the first "=" so a value may contain "="; lines without
// "=" are skipped, both sides are trimmed, and a repeated key keeps its last value.
std::map<std::string, std::string> keyValues(const Section& s) {
    std::map<std::string, std::string> out;
    for (const std::string& line : s.lines) {
        auto eq = line.find('=');
        if (line.empty() || eq == std::string::npos) continue;
        out[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
    }
    return out;
}

// Always returns at least one field: an empty text gives one empty field, and "a||b" split on '|'
// gives "a", "" and "b", so empty fields keep their positions.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        auto at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// Collects the run's messages as "caption: text"; they are printed only when the case has
// mismatches.
class QuietObserver : public engine::RunObserver {
  public:
    std::vector<std::string> messages;
    void message(engine::MessageKind, std::string_view caption, std::string_view text) override {
        messages.push_back(std::string(caption) + ": " + std::string(text));
    }
};

// Counts every mismatch of the case; runCase's exit code and the fallback check after a file's
// line comparison both read it.
int failures = 0;
void fail(const std::string& what) {
    ++failures;
    std::cerr << "MISMATCH: " << what << "\n";
}

void compareLines(const std::string& what, const std::vector<std::string>& expected,
                  const std::vector<std::string>& actual) {
    const std::size_t n = std::max(expected.size(), actual.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string e = i < expected.size() ? expected[i] : "<none>";
        const std::string a = i < actual.size() ? actual[i] : "<none>";
        if (e != a)
            fail(what + " line " + std::to_string(i + 1) + "\n  expected: " + e + "\n  actual:   " + a);
    }
}

int runCase(const fs::path& caseFile) {
    const auto sections = parseCase(test::ReadFile(caseFile));
    // Returns the first section with that name, or nullptr when the case has none.
    auto section = [&](const std::string& name) -> const Section* {
        for (const auto& s : sections)
            if (s.name == name) return &s;
        return nullptr;
    };
    std::map<std::string, std::string> run;
    if (const Section* s = section("run")) run = keyValues(*s);

    test::TempDir temp;
    test::FreshDatabase fixture(temp.path() / "ZUNK2026.FDB");
    db::Database& database = fixture.database();
    // run["base"] inserts an empty value when the key is absent, so base.sql runs unless base is
    // exactly "none"; it is read two folders up from the case file, beside the cases folder.
    if (run["base"] != "none")
        devdb::RunScript(database, test::ReadFile(caseFile.parent_path().parent_path() / "base.sql"),
                         "base.sql");
    // The setup lines become one script run after base.sql, so setup SQL can change or rely on the
    // base rows.
    if (const Section* s = section("setup")) {
        std::string sql;
        for (const auto& l : s->lines)
            sql += l + "\n";
        devdb::RunScript(database, sql, "setup");
    }

    engine::RunRequest request;
    request.municipio = run.count("municipio") ? run["municipio"] : "057";
    request.entidade = run.count("entidade") ? run["entidade"] : "1";
    request.referencia = std::stoi(run.count("referencia") ? run["referencia"] : "01");
    const std::string resp = run.count("responsabilidade") ? run["responsabilidade"] : "PR";
    // PR gives 0, CA gives 1, and any other text, UG included, gives 2.
    request.responsabilidade = resp == "PR" ? 0 : resp == "CA" ? 1 : 2;
    const std::string tipos = "XOMEA";
    // The send type is the letter's position in "XOMEA": X is 0, O is 1, M is 2, E is 3 and A is
    // 4.
    request.tipoEnvio = static_cast<int>(tipos.find(run.count("tipo") ? run["tipo"] : "X"));
    // Without a consolidar key, consolidation is on only for PR; with the key, only the exact
    // "sim" turns it on.
    request.consolidar = run.count("consolidar") ? run["consolidar"] == "sim" : resp == "PR";
    request.zipar = run["zip"] == "sim";
    request.pastaSaida = (temp.path() / "saida").string() + "/";
    fs::create_directories(temp.path() / "saida");
    request.programFolder = temp.path() / "home";
    fs::create_directories(request.programFolder);
    if (run.count("unidade_gestor_licitacao"))
        request.settings.unidadeGestorLicitacao = run["unidade_gestor_licitacao"];
    // The reference goes to the selection first; when arquivos is given, every catalog code is
    // then set on or off by whether it is listed, so unlisted codes are off.
    request.selection.setReference(request.referencia);
    if (run.count("arquivos")) {
        auto wanted = split(run["arquivos"], ',');
        for (auto& w : wanted)
            w = Trim(w);
        for (const auto& spec : engine::SimFileCatalog::instance().rows())
            request.selection.setItem(spec.code,
                                      std::find(wanted.begin(), wanted.end(), spec.code) != wanted.end());
    }

    QuietObserver observer;
    engine::GenerationRun generation(database, layouts::All(), observer);
    // A fixed batch number makes every run of the case write the same values, so expected lines
    // can be written by hand.
    generation.setBatchNumberSource([] { return 4242L; });
    const engine::RunResult result = generation.run(request);
    // A run error is only printed; the comparisons still run, and it fails the case only through
    // what it changes in files, findings, statuses or the outcome.
    if (result.error) {
        try {
            std::rethrow_exception(result.error);
        } catch (const std::exception& e) {
            std::cerr << "run error: " << e.what() << "\n";
        }
    }
    // May be empty, which is why the checks below test out.empty() before touching the folder.
    const fs::path out = generation.outputFolder();

    // Files.
    std::map<std::string, bool> listed;
    for (const auto& s : sections) {
        // rfind(prefix, 0) == 0 is a starts-with test; "no file X" does not start with "file ", so
        // the two branches never overlap.
        if (s.name.rfind("file ", 0) == 0) {
            const std::string name = s.name.substr(5);
            listed[name] = true;
            if (!fs::exists(out / name)) {
                fail("file " + name + " was not written");
                continue;
            }
            std::string expected;
            for (const auto& l : s.lines)
                expected += ToWindows1252(l) + "\r\n";
            const std::string actual = test::ReadFile(out / name);
            if (actual != expected) {
                std::vector<std::string> actualLines;
                // Empty pieces are skipped, so blank lines in the written file and the piece after
                // the final LF drop out of the line comparison.
                for (const auto& l : split(actual, '\n')) {
                    if (l.empty()) continue;
                    if (l.back() != '\r') fail("file " + name + ": a line without CR LF");
                    actualLines.push_back(FromWindows1252(l.back() == '\r' ? l.substr(0, l.size() - 1) : l));
                }
                compareLines("file " + name, s.lines, actualLines);
                // When the decoded lines all match, the difference is in bytes the lines hide;
                // this check reads the global count, so it is skipped once any earlier mismatch
                // was reported.
                if (failures == 0) fail("file " + name + ": bytes differ (encoding or line ends)");
            }
        } else if (s.name.rfind("no file ", 0) == 0) {
            const std::string name = s.name.substr(8);
            listed[name] = true;
            if (!out.empty() && fs::exists(out / name)) fail("file " + name + " should not exist");
        }
    }
    // Any file in the output folder not named by a file or no file section counts as a mismatch.
    if (!out.empty() && fs::exists(out))
        for (const auto& entry : fs::directory_iterator(out))
            if (!listed.count(entry.path().filename().string()))
                fail("unexpected file " + entry.path().filename().string());

    // Every record written parses against its layout's schema.
    {
        std::vector<std::string> expected, actual;
        if (const Section* s = section("schema")) expected = s->lines;
        if (!out.empty() && fs::exists(out)) {
            std::vector<fs::path> written;
            for (const auto& entry : fs::directory_iterator(out))
                written.push_back(entry.path());
            std::sort(written.begin(), written.end());
            for (const fs::path& file : written) {
                const std::string name = file.filename().string();
                const engine::SimFileSpec* spec = nullptr;
                for (const auto& row : engine::SimFileCatalog::instance().rows())
                    if (name.size() == 12 && row.fileName == name.substr(0, 2) + name.substr(8)) spec = &row;
                if (!spec) continue;
                const auto* schema = validacao::EsquemaDe(spec->code);
                const auto period = validacao::Periodo::de(name.substr(2, 6));
                if (!schema || !period) {
                    fail("file " + name + ": no schema for its layout or period");
                    continue;
                }
                // Counts only non-empty lines, starting at 1, so it matches the LINE numbers of
                // the schema section.
                int number = 0;
                for (std::string l : split(test::ReadFile(file), '\n')) {
                    if (l.empty()) continue;
                    ++number;
                    if (l.back() == '\r') l.pop_back();
                    for (const auto& p :
                         validacao::ConfereRegistro(*schema, l, *period, validacao::Verificacao::Sintaxe)) {
                        const std::string where =
                            name + "|" + std::to_string(number) + "|" + std::to_string(p.campo);
                        actual.push_back(where);
                        // Each problem is recorded as FILE|LINE|FIELD; one not listed in the
                        // schema section fails at once.
                        if (std::find(expected.begin(), expected.end(), where) == expected.end())
                            fail("schema: " + where + ": " + p.mensagem + " (found \"" + p.encontrado +
                                 "\", expected " + p.esperado + ")");
                    }
                }
            }
        }
        // The reverse check: a listed field that produced no problem also fails, so the schema
        // section must match exactly.
        for (const auto& e : expected)
            if (std::find(actual.begin(), actual.end(), e) == actual.end())
                fail("schema: " + e + " was expected not to parse, and it does");
    }

    // Findings.
    std::vector<std::string> expectedFindings, actualFindings;
    // One expected line with an eighth field makes every finding, expected and actual, carry the
    // line.
    bool compareLinha = false;
    if (const Section* s = section("findings")) {
        expectedFindings = s->lines;
        for (const auto& l : s->lines)
            compareLinha = compareLinha || split(l, '|').size() > 7;
    }
    for (const auto& row : generation.log().rows()) {
        // Only the first three characters of the type are compared, as the CODE field.
        std::string text = row.status + "|" + row.tipo.substr(0, 3) + "|" + std::to_string(row.seq) + "|" +
                           row.id + "|" + row.erro + "|" + row.corrigir + "|" + row.solucao;
        if (compareLinha) text += "|" + row.linha;
        actualFindings.push_back(text);
    }
    if (compareLinha) {
        // Cases that give the line give it for every finding.
        for (auto& e : expectedFindings)
            if (split(e, '|').size() == 7) e += "|";
    }
    compareLines("findings", expectedFindings, actualFindings);

    // Statuses and outcome.
    if (const Section* s = section("status")) {
        // Keys come in sorted order; every key except outcome is a file name compared with its
        // status row.
        for (const auto& [key, value] : keyValues(*s)) {
            if (key == "outcome") {
                if (value != std::string(engine::RunOutcomeName(result.outcome)))
                    fail(std::string("outcome: expected ") + value + ", actual " +
                         std::string(engine::RunOutcomeName(result.outcome)));
                continue;
            }
            std::string actual = "-";
            // The last status row with that name wins; "-" stays when there is none.
            for (const auto& row : generation.statusRows())
                if (row.fileName == key) actual = std::string(1, static_cast<char>(row.status));
            if (actual != value) fail("status of " + key + ": expected " + value + ", actual " + actual);
        }
    }

    // Cover letter.
    if (const Section* s = section("oficio")) {
        std::vector<std::string> actual;
        // The value is formatted with two decimals, so the case writes it the way FormataValor
        // prints it.
        for (const auto& r : generation.oficioRows())
            actual.push_back(r.codigo + "|" + std::to_string(r.ordem) + "|" + std::to_string(r.linhas) + "|" +
                             FormataValor(r.valor, 2) + "|" + r.obs);
        compareLines("oficio", s->lines, actual);
    }

    // The observer's messages are printed only here, to explain the mismatches just reported.
    if (failures) {
        for (const auto& m : observer.messages)
            std::cerr << "message: " << m << "\n";
        std::cerr << caseFile.filename().string() << ": " << failures << " mismatch(es)\n";
        return 1;
    }
    std::cout << caseFile.filename().string() << ": ok\n";
    return 0;
}

}  // namespace

// Exit codes: 0 when the case matches, 1 on mismatches, 2 when an exception escapes the case, 64
// without exactly one argument.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 1) return runCase(args[0]);
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 2;
    }
    std::cerr << "usage: golden_runner CASE\n";
    return 64;
}
