// SPDX-License-Identifier: Proprietary
// The run's observer on a terminal: progress on standard error, the questions answered by options.
#pragma once

#include <ostream>
#include <string>

#include "engine/RunObserver.h"

namespace simce::cli {

class TerminalObserver : public engine::RunObserver {
  public:
    // `interactive`: draw a progress bar that rewrites its line; otherwise print plain lines.
    TerminalObserver(std::ostream& err, bool interactive, bool replaceArchive);

    void progress(const engine::Progress& p) override;
    void statusRow(std::size_t index, const engine::StatusRow& row) override;
    void message(engine::MessageKind kind, std::string_view caption, std::string_view text) override;
    bool ask(std::string_view caption, std::string_view question) override;
    // Ends the progress line before other output.
    void finish();

  private:
    std::ostream& err_;
    bool interactive_;
    bool replaceArchive_;
    bool lineOpen_ = false;
    std::string lastLabel_;
};

// Text for the terminal: "\r" line breaks of the messages become new lines, and the control
// characters a database value may carry (ESC, BEL, backspace, the C1 controls) are shown, never
// sent: "^[" for ESC, "?" for a C1 control. New lines and tabs stay.
std::string ForTerminal(std::string_view text);

}  // namespace simce::cli
