// SPDX-License-Identifier: Proprietary
#include "gui/Programas.h"

#include <QDesktopServices>
#include <QUrl>

#include "config/Settings.h"
#include "gui/Mensagens.h"
#include "platform/Platform.h"

#ifndef SIMCE_VERSAO
#define SIMCE_VERSAO "0.0.0.0"
#endif

namespace simce::gui {

namespace fs = std::filesystem;

QString VersaoPrograma() {
    return QStringLiteral(SIMCE_VERSAO);
}

bool AbreComVisualizador(const fs::path& arquivo) {
    return QDesktopServices::openUrl(
        QUrl::fromLocalFile(QString::fromStdString(platform::pathToUtf8(arquivo))));
}

void AbreAjuda(QWidget* pai, const QString& /*topico*/) {
    const fs::path ajuda = config::LocalizaArquivo(config::ProgramFolder(), kArquivoAjuda);
    std::error_code ec;
    if (fs::is_regular_file(ajuda, ec)) {
        AbreComVisualizador(ajuda);
        return;
    }
    CaixaMensagem(
        pai,
        TextoDaTela(
            "O Arquivo de Ajuda do ZUNK 8.0 (ZUNK9.chm), \r\nNão foi Encontrado, Faça uma Atualização do Item \"Arquivo de Ajuda do ZUNK 8.0\"."),
        TipoMensagem::Aviso, QMessageBox::Ok, QStringLiteral("Arquivo de Ajuda"));
}

bool ExecutaPrograma(const fs::path& programa, const std::vector<std::string>& argumentos) {
    if (!programa.is_absolute()) return false;
    return platform::startProgram(programa, argumentos);
}

void AcertaCadastros(QWidget* pai) {
    const std::string falha =
        "Houve Algum Problema Com o \"Acerta Cadastros Duplicados\" !\r\r               Favor Verificar !!!               ";
    try {
        const fs::path programa = fs::absolute(config::LocalizaArquivo(config::ProgramFolder(), kLimpafor));
        std::error_code ec;
        if (fs::is_regular_file(programa, ec)) {
            if (!ExecutaPrograma(programa, {})) Informa(pai, falha);
            return;
        }
        Informa(
            pai,
            "O arquivo Necessário para Execução do Programa não foi Localizado\" !\r\rArquivo: \"Limpafor.exe\"\r"
            "Solicite o arquivo ao suporte técnico do sistema e copie-o para a pasta do programa.");
    } catch (...) {
        Informa(pai, falha);
    }
}

}  // namespace simce::gui
