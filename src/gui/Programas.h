// SPDX-License-Identifier: Proprietary
// The help file, external programs and the program's version.
#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

class QWidget;

namespace simce::gui {

// "major.minor.release.build" of this build.
QString VersaoPrograma();

inline constexpr const char* kArquivoAjuda = "ZUNK9.chm";
inline constexpr const char* kTopicoInicial = "::/TCM_CE_SIM_PG1.htm";

// Opens the help file of the program's folder with the system's viewer for it, or shows the
// warning "Arquivo de Ajuda" when it is missing. A general-purpose viewer opens the file at its
// start: the topic cannot be passed on to it.
void AbreAjuda(QWidget* pai, const QString& topico);

// Starts a program: `programa` must be an absolute path to an existing executable file; the
// arguments are passed one by one, never through a shell or one command-line text.
bool ExecutaPrograma(const std::filesystem::path& programa, const std::vector<std::string>& argumentos);

inline constexpr const char* kLimpafor = "Limpafor.exe";
// "Acerta Cadastros Duplicador  (Fornecedores)": starts "Limpafor.exe" of the program's folder,
// or says where to get it.
void AcertaCadastros(QWidget* pai);

// Opens a file with the program the system associates with it.
bool AbreComVisualizador(const std::filesystem::path& arquivo);

}  // namespace simce::gui
