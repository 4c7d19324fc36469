/*
 * Sets RUVOK_NUM_THREADS and RVK_NUM_THREADS for the life of one object and puts them back when it
 * is destroyed. The constructor copies each variable's current value into an optional before
 * overwriting it. The destructor restores the saved values and unsets any variable that had none.
 * Passing null unsets a variable.
 */
#pragma once

// Thread-count environment variables set for one test, restored afterwards.

#include <cstdlib>
#include <optional>
#include <string>

// Sets both thread variables for one test and restores them afterwards.
class ThreadEnvironment {
public:
    ThreadEnvironment(const char* current, const char* older) {
        save("RUVOK_NUM_THREADS", saved_current_);
        save("RVK_NUM_THREADS", saved_older_);
        set("RUVOK_NUM_THREADS", current);
        set("RVK_NUM_THREADS", older);
    }
    ~ThreadEnvironment() {
        set("RUVOK_NUM_THREADS", saved_current_ ? saved_current_->c_str() : nullptr);
        set("RVK_NUM_THREADS", saved_older_ ? saved_older_->c_str() : nullptr);
    }

private:
    static void save(const char* name, std::optional<std::string>& slot) {
        if (const char* value = std::getenv(name)) slot = value;
    }
    static void set(const char* name, const char* value) {
        if (value == nullptr) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    }
    std::optional<std::string> saved_current_;
    std::optional<std::string> saved_older_;
};
