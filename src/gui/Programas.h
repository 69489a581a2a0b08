// SPDX-License-Identifier: Proprietary
// The help pages, external programs and the program's version.
#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

class QWidget;

namespace simce::gui {

// "major.minor.release.build" of this build.
QString VersaoPrograma();

inline constexpr const char* kTopicoInicial = "::/TCM_CE_SIM_PG1.htm";

// The help is a set of HTML pages installed in "share/simce/ajuda" of the installation. It is the
// nearest such folder above the program's own folder (bin/ of an installation, or the build tree,
// where the build lays the pages out the same way); empty when there is none.
std::filesystem::path PastaDaAjuda(const std::filesystem::path& pastaDoPrograma);

// The page of a window's help topic ("::/IDH_Topic1990.htm" is the managers' window); the first
// page for the main window's topic, an empty topic or one without a page of its own.
std::string PaginaDoTopico(const QString& topico);

// Opens the topic's page of the help in the user's browser (QDesktopServices), or says where the
// help was looked for when it is missing: the help of this program's installation, or of the
// program folder given.
void AbreAjuda(QWidget* pai, const QString& topico);
void AbreAjuda(QWidget* pai, const QString& topico, const std::filesystem::path& pastaDoPrograma);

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
