// SPDX-License-Identifier: Proprietary
#include "engine/Selection.h"

namespace simce::engine {

bool GroupOfBudgetRun(std::string_view extension) {
    return extension == "ORC" || extension == "CPF" || extension == "BAS";
}

// Every group and every catalogue item starts ticked and enabled (the Box defaults) until a
// reference or a refresh changes them.
Selection::Selection() {
    for (const FileGroup& g : FileGroups())
        groups_[std::string(g.extension)] = Box{};
    for (const SimFileSpec& spec : SimFileCatalog::instance().rows())
        items_[spec.code] = Box{};
}

void Selection::setReference(int reference) {
    reference_ = reference;
    const bool budget = reference == 0;
    for (auto& [extension, box] : groups_) {
        // The ticked and enabled flags are set together. A group the reference allows is therefore
        // re-ticked even if the user had unticked it. Budget allows ORC, CPF and BAS; a month
        // allows every group but ORC.
        if (budget) {
            box.ticked = box.enabled = GroupOfBudgetRun(extension);
        } else {
            box.ticked = box.enabled = extension != "ORC";
        }
    }
    refreshCheckList();
}

bool Selection::groupTicked(std::string_view extension) const {
    auto it = groups_.find(extension);
    return it != groups_.end() && it->second.ticked;
}

bool Selection::groupEnabled(std::string_view extension) const {
    auto it = groups_.find(extension);
    return it != groups_.end() && it->second.enabled;
}

void Selection::setGroup(std::string_view extension, bool ticked) {
    auto it = groups_.find(extension);
    // A click on an unknown or disabled group changes nothing and does not refresh.
    if (it == groups_.end() || !it->second.enabled) return;
    it->second.ticked = ticked;
    refreshCheckList();
}

void Selection::restoreGroup(std::string_view extension, bool ticked) {
    auto it = groups_.find(extension);
    // Unlike setGroup, the enabled flag is ignored and nothing is refreshed. The caller must
    // follow with setReference or refreshCheckList.
    if (it != groups_.end()) it->second.ticked = ticked;
}

void Selection::setMarcarTodos(bool ticked) {
    marcarTodos_ = ticked;
    // With no reference (-1) the month branch applies: ORC is unticked and the others follow
    // `ticked`. Enabled flags stay as they were.
    const bool budget = reference_ == 0;
    for (auto& [extension, box] : groups_) {
        if (budget)
            box.ticked = GroupOfBudgetRun(extension) && ticked;
        else
            box.ticked = extension != "ORC" && ticked;
    }
    refreshCheckList();
}

bool Selection::itemTicked(std::string_view code) const {
    auto it = items_.find(code);
    return it != items_.end() && it->second.ticked;
}

bool Selection::itemEnabled(std::string_view code) const {
    auto it = items_.find(code);
    return it != items_.end() && it->second.enabled;
}

void Selection::setItem(std::string_view code, bool ticked) {
    auto it = items_.find(code);
    if (it == items_.end() || !it->second.enabled) return;
    // No refresh follows, but any later refreshCheckList resets this item to its group's state.
    it->second.ticked = ticked;
}

void Selection::refreshCheckList() {
    for (const SimFileSpec& spec : SimFileCatalog::instance().rows()) {
        Box& item = items_[spec.code];
        // This discards every single-item click: each item is ticked and enabled exactly when its
        // group is ticked.
        item.enabled = item.ticked = groupTicked(spec.extension());
    }
}

int Selection::tickedItemCount() const {
    int n = 0;
    for (const auto& [code, box] : items_)
        if (box.ticked) ++n;
    return n;
}

std::vector<std::string> Selection::tickedGroups() const {
    std::vector<std::string> out;
    // The order follows FileGroups(), not the alphabetical order of groups_.
    for (const FileGroup& g : FileGroups())
        if (groupTicked(g.extension)) out.emplace_back(g.extension);
    return out;
}

}  // namespace simce::engine
