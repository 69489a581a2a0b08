// SPDX-License-Identifier: Proprietary
// A second program for the start-up tests, which need what only another process can do:
//   segura FILE MARKER        attaches to FILE, writes MARKER, and keeps the attachment until MARKER
//                             is removed (at most a minute)
//   abre HOME [--sem-locale]  runs the connection step of start-up for the installation HOME, as a
//                             program's main() does (with the UTF-8 character locale unless told
//                             not to), and prints "aberta" or the user's message
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "db/Conexao.h"
#include "erros/Erros.h"
#include "platform/Platform.h"

using namespace simce;

int main(int argc, char** argv) {
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "segura" && argc == 4) {
        platform::useUtf8CharacterLocale();
        db::ConnectionParams params;
        params.database = argv[2];
        db::Database database = db::Database::attach(params);
        const std::filesystem::path marker = argv[3];
        std::ofstream(marker) << "aberta";
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::filesystem::exists(marker) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return 0;
    }
    if (verb == "abre" && (argc == 3 || argc == 4)) {
        if (argc == 3) platform::useUtf8CharacterLocale();
        try {
            db::Database database = db::AbreBaseDoExercicio(argv[2]);
            std::cout << "aberta";
            return 0;
        } catch (...) {
            std::cout << erros::MensagemDaConexao(std::current_exception()).text;
            return 2;
        }
    }
    std::cerr << "uso: segura FILE MARKER | abre HOME [--sem-locale]\n";
    return 64;
}
