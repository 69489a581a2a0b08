// SPDX-License-Identifier: Proprietary
// The text editor that opens a generated file, kept per user (key BLOCO_NOTAS of section TCMCE of
// the user's own settings file), never in the settings shared by every workstation: a value there
// would make every user start a program of someone else's choice. The editor is started with an
// argument list (its path and the file), so a path with blanks needs no quoting.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Platform.h"

namespace simce::cadastros {

// The user's settings file: "SIMCE.ini" in the folder SIMCE of the user's configuration folder
// (APPDATA on Windows; XDG_CONFIG_HOME, else ~/.config, elsewhere). Empty when none is known.
std::filesystem::path ArquivoDoUsuario();

// The editor kept in a user's settings file ("" when none).
std::string LeEditor(const std::filesystem::path& arquivoDoUsuario);
// Keeps the editor (creating the folder and the file when needed; other keys are kept).
platform::FileOutcome GravaEditor(const std::filesystem::path& arquivoDoUsuario, const std::string& editor);

// Why a path cannot be the editor ("" when it can): it must be an absolute path to an existing,
// executable regular file. A blank path is accepted: it means no editor.
std::string ProblemaDoEditor(const std::string& editor);

}  // namespace simce::cadastros
