// SPDX-License-Identifier: Proprietary
// How a generation run talks to its front end. Calls come from the thread that runs the generation.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"

#include "engine/FileStatusList.h"
#include "engine/ValidationLog.h"

namespace simce::engine {

enum class MessageKind { Information, Warning, Error };

struct Progress {
    std::string label;     // code + " - " + description of the current layout
    int totalDone = 0;     // files handled
    int totalMax = 0;      // files to handle (ticked items of the check list)
    long partialDone = 0;  // records of the current file read so far
    std::string phase;     // a step after the files (checks, labels, archive); label is then empty
};

class RunObserver {
  public:
    virtual ~RunObserver() = default;
    virtual void progress(const Progress&) {}
    // A row of the status list was added (index == previous size) or changed.
    virtual void statusRow(std::size_t /*index*/, const StatusRow&) {}
    virtual void finding(const LogRow&, int /*errorCount*/) {}
    // Every query the run opens, with its bound values, just before it is opened (the benchmark
    // replays them to measure what the database alone costs).
    virtual void queryOpened(std::string_view /*sql*/, const std::vector<db::Param>& /*params*/) {}
    // A piece of the "SQL do Arquivo" log.
    virtual void sqlLog(std::string_view) {}
    // A message box of the run (caption and text as the user sees them).
    virtual void message(MessageKind, std::string_view /*caption*/, std::string_view /*text*/) {}
    // A yes/no question; the default answer is no.
    virtual bool ask(std::string_view /*caption*/, std::string_view /*question*/) { return false; }
};

}  // namespace simce::engine
