// SPDX-License-Identifier: Proprietary
#include "gui/Programas.h"

#include <QDesktopServices>
#include <QUrl>

#include "config/Settings.h"
#include "gui/Mensagens.h"
#include "platform/Platform.h"

#ifndef SIMCE_VERSAO
// The version shown when the build does not define SIMCE_VERSAO.
#define SIMCE_VERSAO "0.0.0.0"
#endif

namespace simce::gui {

namespace fs = std::filesystem;

QString VersaoPrograma() {
    return QStringLiteral(SIMCE_VERSAO);
}

bool AbreComVisualizador(const fs::path& arquivo) {
    // The path goes through UTF-8 so names with accents reach the URL intact; the result is
    // whether the desktop opened the file.
    return QDesktopServices::openUrl(
        QUrl::fromLocalFile(QString::fromStdString(platform::pathToUtf8(arquivo))));
}

// Checks the program folder and up to three of its parents for share/simce/ajuda/index.html,
// returning the first help folder found or an empty path. For /opt/simce/bin, it tries
// /opt/simce/bin/share/... and then /opt/simce/share/simce/ajuda. Errors are reported through ec,
// so an unreadable folder counts as not found.
fs::path PastaDaAjuda(const fs::path& pastaDoPrograma) {
    std::error_code ec;
    fs::path pasta = pastaDoPrograma;
    // bin/ of an installation is one level under the prefix; a program of the build tree is at most
    // three levels under the build folder.
    for (int nivel = 0; nivel < 4 && !pasta.empty(); ++nivel) {
        const fs::path ajuda = pasta / "share" / "simce" / "ajuda";
        if (fs::is_regular_file(ajuda / "index.html", ec)) return ajuda;
        // Stops at the root, whose parent is itself.
        if (!pasta.has_parent_path() || pasta.parent_path() == pasta) break;
        pasta = pasta.parent_path();
    }
    return {};
}

std::string PaginaDoTopico(const QString& topico) {
    // The windows' help topics and their pages.
    static const struct {
        const char* topico;
        const char* pagina;
    } kPaginas[] = {
        {"::/IDH_Topic1980.htm", "orgaos.html"},
        {"::/IDH_Topic1990.htm", "gestores.html"},
        {"::/IDH_Topic2000.htm", "responsaveis.html"},
        {"::/IDH_Topic2010.htm", "codigos-tce.html"},
        {"::/IDH_Topic2020.htm", "unidades-gestoras.html"},
        {"::/IDH_Topic2050.htm", "relacionamentos.html"},
        {"::/IDH_Topic2150.htm", "obras.html"},
        {"::/IDH_Topic2170.htm", "editor.html"},
    };
    for (const auto& p : kPaginas)
        if (topico.compare(QLatin1String(p.topico), Qt::CaseInsensitive) == 0) return p.pagina;
    return "index.html";
}

void AbreAjuda(QWidget* pai, const QString& topico) {
    AbreAjuda(pai, topico, platform::executableFolder());
}

void AbreAjuda(QWidget* pai, const QString& topico, const fs::path& pastaDoPrograma) {
    const fs::path pasta = PastaDaAjuda(pastaDoPrograma);
    std::error_code ec;
    fs::path pagina = pasta.empty() ? fs::path() : pasta / PaginaDoTopico(topico);
    // A topic whose page is missing falls back to the index page. If that is missing too, the "not
    // found" message follows.
    if (!pagina.empty() && !fs::is_regular_file(pagina, ec)) pagina = pasta / "index.html";
    if (!pagina.empty() && fs::is_regular_file(pagina, ec)) {
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(platform::pathToUtf8(pagina)));
        if (QDesktopServices::openUrl(url)) return;
        // The browser did not open, so the file's path is shown for the user to open it by hand.
        CaixaMensagem(
            pai,
            QStringLiteral("Não foi possível abrir a ajuda no navegador.\nAbra o arquivo no navegador: ") +
                url.toLocalFile(),
            TipoMensagem::Aviso, QMessageBox::Ok, QStringLiteral("Arquivo de Ajuda"));
        return;
    }
    CaixaMensagem(
        pai,
        QStringLiteral("A ajuda do sistema não foi encontrada (pasta \"share/simce/ajuda\" da instalação, "
                       "junto à pasta do programa: ") +
            QString::fromStdString(platform::pathToUtf8(pastaDoPrograma)) +
            QStringLiteral(").\nReinstale o programa para ter a ajuda."),
        TipoMensagem::Aviso, QMessageBox::Ok, QStringLiteral("Arquivo de Ajuda"));
}

bool ExecutaPrograma(const fs::path& programa, const std::vector<std::string>& argumentos) {
    // A relative path is refused without starting anything.
    if (!programa.is_absolute()) return false;
    return platform::startProgram(programa, argumentos);
}

void AcertaCadastros(QWidget* pai) {
    const std::string falha =
        "Houve Algum Problema Com o \"Acerta Cadastros Duplicados\" !\r\r               Favor Verificar !!!               ";
    try {
        // Any exception here, including from fs::absolute or the lookup, is reported with the same
        // failure message as a failed start. A missing program gets its own message instead.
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
