// SPDX-License-Identifier: Proprietary
#include "cli/Terminal.h"

#include <algorithm>

namespace simce::cli {

namespace {

// These are exact, case-sensitive matches; any other wording of a closing message still goes to
// standard error.
bool isFinalMessage(std::string_view text) {
    return text == "Arquivos Gerados Com Sucesso!" || text == "Nenhum Arquivo para Ser Exportado....!" ||
           text == "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!";
}

}  // namespace

std::string ForTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            out += '\n';
            // CR LF counts as one break, as does a lone CR: "a\r\nb" and "a\rb" both give "a\nb".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n' || c == '\t') {
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            // Caret notation: ESC is shown as "^[" and never starts a terminal sequence.
            out += '^';
            // XOR with 0x40 turns a control into its caret letter: BEL 0x07 becomes "^G", and DEL
            // 0x7F becomes "^?".
            out += static_cast<char>(c ^ 0x40);
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // The C1 controls (U+0080 to U+009F; U+009B is a one-character CSI on some terminals).
            out += '?';
            // The continuation byte is skipped as well, so the whole two-byte sequence shows as a
            // single '?'; other multibyte UTF-8 passes through byte by byte.
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

TerminalObserver::TerminalObserver(std::ostream& err, bool interactive, bool replaceArchive)
    : err_(err), interactive_(interactive), replaceArchive_(replaceArchive) {}

void TerminalObserver::progress(const engine::Progress& p) {
    if (interactive_) {
        constexpr int width = 30;
        // Integer arithmetic: 7 of 20 done gives 30*7/20 = 10 '#'. min caps the bar when totalDone
        // exceeds totalMax, and a totalMax of zero or less gives an empty bar.
        const int filled = p.totalMax > 0 ? std::min(width, width * p.totalDone / p.totalMax) : 0;
        err_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(width - filled), ' ') << "] " << p.totalDone << "/"
             << p.totalMax << "  " << ForTerminal(p.label.substr(0, 60));
        if (p.partialDone > 0) err_ << "  " << p.partialDone << " registros";
        // "\r" only moves the cursor back, so erasing to the end of the line clears what is left
        // of a longer earlier label.
        err_ << "\x1b[K" << std::flush;
        // The cursor now stands at the end of the bar; finish() uses this flag to end the line
        // before any other output.
        lineOpen_ = true;
        return;
    }
    // Without a terminal, a line is printed only when the label changes, so repeated counter
    // updates do not flood a log, and an empty label prints nothing.
    if (!p.label.empty() && p.label != lastLabel_) {
        err_ << "[" << p.totalDone << "/" << p.totalMax << "] " << ForTerminal(p.label) << "\n";
        lastLabel_ = p.label;
    }
}

void TerminalObserver::statusRow(std::size_t, const engine::StatusRow& row) {
    // Rows still being filled are skipped; only settled states are printed.
    if (row.status == engine::FileStatus::Preenchendo) return;
    finish();
    err_ << "    " << ForTerminal(row.fileName) << "  " << engine::FileStatusLegend(row.status);
    if (row.hasDetails()) err_ << "  (" << row.lines << " linhas)";
    err_ << "\n";
}

void TerminalObserver::message(engine::MessageKind, std::string_view caption, std::string_view text) {
    if (isFinalMessage(text)) return;  // printed with the summary on standard output
    finish();
    err_ << ForTerminal(caption) << ": " << ForTerminal(text) << "\n";
}

bool TerminalObserver::ask(std::string_view caption, std::string_view question) {
    finish();
    err_ << ForTerminal(caption) << ": " << ForTerminal(question)
         << (replaceArchive_ ? " Sim (--zip)\n" : " Não\n");
    // Nothing is read from the user: the answer is fixed by the option, and the printed line
    // records which answer was taken.
    return replaceArchive_;
}

void TerminalObserver::finish() {
    if (lineOpen_) {
        err_ << "\n";
        lineOpen_ = false;
    }
}

}  // namespace simce::cli
