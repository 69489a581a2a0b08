// SPDX-License-Identifier: Proprietary
// State that the layouts keep for the length of a run (totals one file leaves for another, lookups
// read once per run) or of one layout file (lookups and sums of that file). The layouts declare the
// entry types; the engine creates the store with the run, hands it out and drops it, and knows none
// of the types.
#pragma once

#include <memory>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace simce::engine {

class RunStore {
  public:
    // The entry of type T, value-initialised on first use.
    template <class T>
    T& get() {
        std::unique_ptr<Entry>& entry = entries_[std::type_index(typeid(T))];
        if (!entry) entry = std::make_unique<EntryOf<T>>();
        return checked<T>(*entry).value;
    }

    // The entry of type T, or null when no layout has created it in this run.
    template <class T>
    const T* find() const {
        auto it = entries_.find(std::type_index(typeid(T)));
        return it == entries_.end() ? nullptr : &checked<T>(*it->second).value;
    }

    void clear() { entries_.clear(); }

  private:
    struct Entry {
        virtual ~Entry() = default;
    };
    template <class T>
    struct EntryOf final : Entry {
        T value{};
    };

    template <class T>
    static EntryOf<T>& checked(Entry& entry) {
        auto* typed = dynamic_cast<EntryOf<T>*>(&entry);
        if (typed == nullptr) throw std::logic_error("run store entry of another type");
        return *typed;
    }
    template <class T>
    static const EntryOf<T>& checked(const Entry& entry) {
        auto* typed = dynamic_cast<const EntryOf<T>*>(&entry);
        if (typed == nullptr) throw std::logic_error("run store entry of another type");
        return *typed;
    }

    std::unordered_map<std::type_index, std::unique_ptr<Entry>> entries_;
};

}  // namespace simce::engine
