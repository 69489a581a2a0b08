// SPDX-License-Identifier: Proprietary
// The reference, the file-group boxes and the file check list of a generation, as the window and the
// command line drive them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Catalog.h"

namespace simce::engine {

class Selection {
  public:
    Selection();

    // Reference index: 0 = "00 - Gerar Orçamento", 1..12 = months, -1 = none chosen.
    int reference() const { return reference_; }
    // Changing the reference ticks and enables the groups it allows, unticks and disables the others,
    // then refreshes the check list.
    void setReference(int reference);

    bool groupTicked(std::string_view extension) const;
    bool groupEnabled(std::string_view extension) const;
    // A click on a group box: sets it (when enabled) and refreshes the check list.
    void setGroup(std::string_view extension, bool ticked);
    // Sets a box without refreshing (restoring saved states).
    void restoreGroup(std::string_view extension, bool ticked);

    bool marcarTodos() const { return marcarTodos_; }
    // "Marcar Todos": with reference 00 sets ORC, CPF and BAS and unticks the rest; otherwise unticks
    // ORC and sets the other twelve. Then refreshes the check list.
    void setMarcarTodos(bool ticked);

    // Check-list items, one per catalogue row, by layout code.
    bool itemTicked(std::string_view code) const;
    bool itemEnabled(std::string_view code) const;
    // A click on one item; ignored when the item is disabled.
    void setItem(std::string_view code, bool ticked);
    // Every item enabled exactly when its group is ticked, and ticked to match the group.
    void refreshCheckList();
    int tickedItemCount() const;

    // Groups whose box is ticked, in the window's order.
    std::vector<std::string> tickedGroups() const;

  private:
    struct Box {
        bool ticked = true;
        bool enabled = true;
    };
    int reference_ = -1;
    bool marcarTodos_ = true;
    std::map<std::string, Box, std::less<>> groups_;
    std::map<std::string, Box, std::less<>> items_;
};

// Whether a group belongs to the budget run (reference 00): ORC, CPF and BAS.
bool GroupOfBudgetRun(std::string_view extension);

}  // namespace simce::engine
