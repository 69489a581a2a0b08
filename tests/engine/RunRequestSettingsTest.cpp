// SPDX-License-Identifier: Proprietary
// The one mapping between a run request and "TCMCEPARAM.ini": the window and "simce gerar" start
// from it and write back through it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Catalog.h"
#include "engine/RunRequestSettings.h"
#include "support/TestSupport.h"

namespace simce::engine {
namespace {

// Returns the extensions of the ticked groups in the order the Selection gives them; the first
// test sorts before comparing, while the round trip compares two Selections' lists as they come.
std::vector<std::string> ticked(const Selection& s) {
    return s.tickedGroups();
}

// Settings read from the text of a file, as both front ends read them.
config::ModuleSettings fromFile(const std::string& text) {
    // Each case gets its own directory, so a case reads only its own text; the text is written as
    // given, with the \r\n line ends of the cases, and read back through ModuleSettings::load.
    test::TempDir dir;
    test::WriteFile(dir / "TCMCEPARAM.ini", text);
    return config::ModuleSettings::load(dir / "TCMCEPARAM.ini");
}

// Each case is the text of the file and the request expected from it; a missing key gives its
// default: empty texts, -1 for reference and responsibility, 0 for the send type, consolidation
// on, every group ticked.
TEST(RunRequestSettings, SavedChoicesMissingKeysAndBadValues) {
    // Built from the FileGroups() catalog, so the expectations follow the catalog rather than a
    // hand-written list.
    const std::vector<std::string> everyGroup = [] {
        std::vector<std::string> all;
        for (const FileGroup& g : FileGroups())
            all.emplace_back(g.extension);
        return all;
    }();
    // Every group but ORC: what a monthly reference ticks. With REFERENCIA=3 or 12 the result is
    // this list even where a saved box such as CheckBAS=0 says otherwise.
    const std::vector<std::string> monthly = [&] {
        std::vector<std::string> all;
        for (const auto& g : everyGroup)
            if (g != "ORC") all.push_back(g);
        return all;
    }();
    struct Case {
        const char* name;
        std::string ini;
        std::string municipio, entidade, pasta;
        int referencia, responsabilidade, tipoEnvio;
        bool consolidar;
        std::vector<std::string> groups;
    };
    // Worked ranges: REFERENCIA 12 is kept but 13 falls back to -1; RESPONSAVELENVIO 2 is kept but
    // 3 falls back to -1; TIPOENVIO 4 is kept but 5 falls back to 0. Non-numeric and negative
    // values fall back the same way, so "abc" and -7 give -1 and TIPOENVIO=-1 gives 0.
    const std::vector<Case> cases = {
        {"no file content: every default", "", "", "", "", -1, -1, 0, true, everyGroup},
        {"every key",
         "[TCMCE]\r\nUNIDADE=057\r\nEMPRESA=1\r\nCAMINHO=/saida\r\nREFERENCIA=3\r\nRESPONSAVELENVIO=2\r\n"
         "TIPOENVIO=4\r\nCheckConsolidar=0\r\n",
         "057", "1", "/saida", 3, 2, 4, false, monthly},
        {"the budget reference sets its three groups",
         "[TCMCE]\r\nREFERENCIA=0\r\n",
         "",
         "",
         "",
         0,
         -1,
         0,
         true,
         {"ORC", "CPF", "BAS"}},
        {"no reference: the saved boxes",
         "[TCMCE]\r\nREFERENCIA=-1\r\nCheckORC=0\r\nCheckBAS=1\r\nCheckDCD=0\r\nCheckTOD=0\r\n", "", "", "",
         -1, -1, 0, true,
         [&] {
             // Only ORC and DCD are saved as 0; CheckBAS=1 keeps BAS, and CheckTOD=0 removes no
             // group, TOD being a key the request does not own, as the second test shows.
             std::vector<std::string> g;
             for (const auto& e : everyGroup)
                 if (e != "ORC" && e != "DCD") g.push_back(e);
             return g;
         }()},
        {"a reference sets the boxes over the saved ones", "[TCMCE]\r\nREFERENCIA=12\r\nCheckBAS=0\r\n", "",
         "", "", 12, -1, 0, true, monthly},
        {"indexes beyond their lists",
         "[TCMCE]\r\nREFERENCIA=13\r\nRESPONSAVELENVIO=3\r\nTIPOENVIO=5\r\nCheckCPF=0\r\n", "", "", "", -1,
         -1, 0, true,
         [&] {
             // REFERENCIA=13 is out of range and read as no reference, so the saved boxes decide
             // and only CheckCPF=0 unticks a group.
             std::vector<std::string> g;
             for (const auto& e : everyGroup)
                 if (e != "CPF") g.push_back(e);
             return g;
         }()},
        {"negative and non-numeric values",
         "[TCMCE]\r\nREFERENCIA=abc\r\nRESPONSAVELENVIO=-7\r\nTIPOENVIO=-1\r\n", "", "", "", -1, -1, 0, true,
         everyGroup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunRequest r = RequestFromSettings(fromFile(c.ini));
        EXPECT_EQ(r.municipio, c.municipio);
        EXPECT_EQ(r.entidade, c.entidade);
        EXPECT_EQ(r.pastaSaida, c.pasta);
        EXPECT_EQ(r.referencia, c.referencia);
        // Loading must set the reference in both places: on the request and inside its Selection.
        EXPECT_EQ(r.selection.reference(), c.referencia);
        EXPECT_EQ(r.responsabilidade, c.responsabilidade);
        EXPECT_EQ(r.tipoEnvio, c.tipoEnvio);
        EXPECT_EQ(r.consolidar, c.consolidar);
        // No case's text changes it: zipar is not read from the file and stays false.
        EXPECT_FALSE(r.zipar);
        // The group order is not what is checked here, so both lists are sorted before comparing.
        std::vector<std::string> expected = c.groups;
        std::vector<std::string> got = ticked(r.selection);
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected);
        // The check list follows the boxes: every item of a ticked group is ticked.
        for (const SimFileSpec& spec : SimFileCatalog::instance().rows())
            EXPECT_EQ(r.selection.itemTicked(spec.code), r.selection.groupTicked(spec.extension()))
                << spec.code;
    }
}

// SettingsFromRequest lays the request's fields over base; the keys the request does not own come
// through from base unchanged.
TEST(RunRequestSettings, WhatARequestWritesBackAndWhatItKeeps) {
    // nempresa, blocoNotas, caminhoFolha and the TOD check belong to base alone; BAS saved as
    // false is overwritten, because every group box is written from the selection.
    config::ModuleSettings base;
    base.nempresa = "1 - PREFEITURA";
    base.blocoNotas = "notepad.exe";
    base.caminhoFolha = "/folha/";
    base.setCheck("TOD", false);
    base.setCheck("BAS", false);

    struct Case {
        const char* name;
        int referencia, responsabilidade, tipoEnvio;
        int savedTipo;
    };
    // savedTipo is what the file should hold: a send type of -1 is saved as 0, the standard send.
    const std::vector<Case> cases = {
        {"a monthly run", 1, 0, 2, 2},
        {"the budget run", 0, 2, 0, 0},
        {"nothing chosen; no send type is the standard send", -1, -1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunRequest r;
        r.municipio = "057";
        r.entidade = "3";
        r.pastaSaida = "/saída";
        r.referencia = c.referencia;
        r.responsabilidade = c.responsabilidade;
        r.tipoEnvio = c.tipoEnvio;
        r.consolidar = false;
        r.zipar = true;
        // A reference is set only when there is one; with -1 the Selection keeps the boxes it
        // starts with.
        if (c.referencia >= 0) r.selection.setReference(c.referencia);
        // Unticking CPF makes the boxes differ from what any reference sets, so the round trip
        // below can tell saved boxes from boxes recomputed from the reference.
        r.selection.setGroup("CPF", false);

        const config::ModuleSettings s = SettingsFromRequest(r, base);
        EXPECT_EQ(s.caminho, "/saída");
        EXPECT_EQ(s.unidade, "057");
        EXPECT_EQ(s.empresa, "3");
        EXPECT_EQ(s.referencia, c.referencia);
        EXPECT_EQ(s.responsavelEnvio, c.responsabilidade);
        // Trace: the third case has tipoEnvio -1 and expects 0 in the file; the other two keep 2
        // and 0.
        EXPECT_EQ(s.tipoEnvio, c.savedTipo);
        // consolidar is false in every case, so the Consolidar box must be written as unticked.
        EXPECT_FALSE(s.check("Consolidar"));
        for (const FileGroup& g : FileGroups())
            EXPECT_EQ(s.check(g.extension), r.selection.groupTicked(g.extension)) << g.extension;
        // Keys the request does not own.
        EXPECT_EQ(s.nempresa, "1 - PREFEITURA");
        EXPECT_EQ(s.blocoNotas, "notepad.exe");
        EXPECT_EQ(s.caminhoFolha, "/folha/");
        EXPECT_FALSE(s.check("TOD"));

        // Back through the file: the same choices (the reference sets the boxes it sets).
        test::TempDir dir;
        // The save must succeed before the file is read; loading it then goes through the same
        // path as the first test.
        ASSERT_TRUE(s.saveGenerationKeys(dir / "TCMCEPARAM.ini"));
        const RunRequest back = RequestFromSettings(config::ModuleSettings::load(dir / "TCMCEPARAM.ini"));
        EXPECT_EQ(back.municipio, r.municipio);
        EXPECT_EQ(back.entidade, r.entidade);
        EXPECT_EQ(back.pastaSaida, r.pastaSaida);
        EXPECT_EQ(back.referencia, r.referencia);
        EXPECT_EQ(back.responsabilidade, r.responsabilidade);
        // max(0, -1) is 0 for the third case; the others come back as they were set.
        EXPECT_EQ(back.tipoEnvio, std::max(0, r.tipoEnvio));
        EXPECT_EQ(back.consolidar, r.consolidar);
        // With no reference, the file's boxes are read back, so CPF stays unticked. With a
        // reference, reading sets the groups from the reference again, and CPF comes back ticked:
        // reference 1 gives the monthly groups and 0 gives ORC, CPF and BAS.
        if (c.referencia < 0) {
            EXPECT_EQ(ticked(back.selection), ticked(r.selection)) << "the boxes themselves round-trip";
        } else {
            Selection bySavedReference;
            bySavedReference.setReference(c.referencia);
            EXPECT_EQ(ticked(back.selection), ticked(bySavedReference));
        }
    }
}

}  // namespace
}  // namespace simce::engine
