/*
 * Exercises Event<int> through listeners that append to a shared log, so the log shows both which
 * handlers ran and in what order. One test covers registration order, duplicates and removal, and
 * the other changes the handler list from inside a running handler. Listeners hold only a pointer
 * to the log, which must outlive the raises.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Event.h"

namespace {
using platform::Event;

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnTick(int n) { log->push_back(name + std::to_string(n)); }
    void Other(int) { log->push_back(name + "other"); }
};

TEST(EventTest, HandlersRunInOrderAndRemoveTakesTheMostRecentRegistration) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<int> e;
    EXPECT_FALSE(e.HasSubscribers());
    e.Add(&a, &Listener::OnTick);
    e.Add(&b, &Listener::OnTick);
    e.Add(&a, &Listener::Other);
    // Registering the same object and method again is not merged with the first, so one raise
    // calls it twice.
    e.Add(&a, &Listener::OnTick);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "aother", "a1"}));
    log.clear();
    e.Remove(&a, &Listener::OnTick);  // the last one
    e.Raise(2);
    // "a2" still leads, so the newer duplicate went; dropping the older would give "b2", "aother",
    // "a2".
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2", "aother"}));
    log.clear();
    e.Remove(&b, &Listener::Other);  // never added: nothing happens
    e.Remove(&a, &Listener::OnTick);
    e.Remove(&a, &Listener::Other);
    e.Remove(&b, &Listener::OnTick);
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise(3);
    EXPECT_TRUE(log.empty());
}

TEST(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    Event<int> e;
    std::vector<std::string> log;
    Listener late{&log, "late"};
    struct SelfRemover {
        Event<int>* e;
        Listener* late;
        std::vector<std::string>* log;
        // The handler list changes here while Raise is still going through it.
        void OnTick(int) {
            log->push_back("remover");
            e->Remove(this, &SelfRemover::OnTick);
            e->Add(late, &Listener::OnTick);
        }
    } remover{&e, &late, &log};
    e.Add(&remover, &SelfRemover::OnTick);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"remover"}));
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "late2"}));
}

}  // namespace
