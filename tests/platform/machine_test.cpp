/*
 * Drives a Machine directly, without the menu, to pin down its abort key and its error traps. The
 * fixture supplies scripted keys and a drive table over a temporary folder, and a test gets its
 * Machine from Start. The exceptions are part of what is checked: AbortTaken, ActivityAbandoned
 * and EndTheProgram each stand for a different way out of a step.
 */
#include "platform/machine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "tests/support/platform/scripted_host.h"

namespace kestrun {
namespace {

namespace fs = std::filesystem;

// C: is a fresh temporary folder, A: a folder that does not exist yet.
class MachineTest : public ::testing::Test {
protected:
    MachineTest() {
        root_ = fs::temp_directory_path() / ("kestrun-machine-" + std::to_string(std::random_device{}()));
        fs::create_directories(root_ / "c");
        // The table is indexed by letter, so C is entry 2 and A entry 0.
        drives_['C' - 'A'] = root_ / "c";
        drives_[0] = root_ / "floppy";
    }
    ~MachineTest() override { fs::remove_all(root_); }

    // Queues the keys before the Machine is built, with C's folder as the start directory. The
    // reference stays valid until machine_ is replaced, so call it once in a test.
    Machine& Start(std::initializer_list<Key> keys) {
        for (const Key& key : keys) host_.AddKey(key);
        machine_ = std::make_unique<Machine>(host_, Dos(drives_, root_ / "c"));
        return *machine_;
    }

    fs::path root_;
    Dos::DriveTable drives_{};
    ScriptedHost host_;
    // Declared after host_, on which it is built, so that it is destroyed first.
    std::unique_ptr<Machine> machine_;
};

const Key F10 = Key::Named(KeyName::F10);

TEST_F(MachineTest, FTenIsIgnoredUntilTheAbortKeyIsArmed) {
    Machine& machine = Start({F10, Key::Char('a')});
    EXPECT_EQ(machine.ReadKey(), "a");
    EXPECT_FALSE(machine.abortPending());
    EXPECT_EQ(machine.abortState(), Machine::AbortState::Off);
}

TEST_F(MachineTest, ArmedAbortIsTakenRightAfterTheInputUnderWay) {
    Machine& machine = Start({F10, Key::Char('a')});
    machine.ArmAbortKey();
    // F10 alone doesn't end the read. The a completes it, and then the exception takes the place
    // of the return value, so the caller never sees that key.
    EXPECT_THROW(machine.ReadKey(), AbortTaken);
    EXPECT_EQ(machine.abortState(), Machine::AbortState::Suspended);
    EXPECT_FALSE(machine.abortPending());
}

TEST_F(MachineTest, SuspendedPressIsRememberedUntilTheNextArming) {
    Machine& machine = Start({F10, Key::Char('a'), F10, Key::Char('b'), Key::Char('c')});
    machine.ArmAbortKey();
    EXPECT_THROW(machine.ReadKey(), AbortTaken);
    EXPECT_EQ(machine.ReadKey(), "b");  // suspended: steps run on
    EXPECT_TRUE(machine.abortPending());
    machine.ClearScreen();
    // Arming with a press remembered throws at once and leaves the key suspended, which is why a
    // second arming is needed before it holds.
    EXPECT_THROW(machine.ArmAbortKey(), AbortTaken);
    EXPECT_EQ(machine.abortState(), Machine::AbortState::Suspended);
    machine.ArmAbortKey();  // nothing remembered now
    EXPECT_EQ(machine.abortState(), Machine::AbortState::Armed);
    EXPECT_EQ(machine.ReadKey(), "c");
}

TEST_F(MachineTest, TrapThatAsksForTheStepAgainRunsItFromItsBeginning) {
    Machine& machine = Start({});
    std::vector<int> numbers;
    machine.SetTrapHandlers(
        [&](int number) {
            numbers.push_back(number);
            // The first call changes nothing, so the repeated step fails with 71 again. The second
            // call creates the folder and the third attempt succeeds, which leaves two numbers
            // recorded.
            if (numbers.size() == 2) fs::create_directories(root_ / "floppy");  // the disk goes in
            return Machine::TrapOutcome::RunStepAgain;
        },
        {});
    machine.ArmErrorTrap();
    machine.MakeDriveCurrent("A");
    EXPECT_EQ(machine.dos().currentDrive(), 'A');
    EXPECT_EQ(numbers, (std::vector<int>{71, 71}));
}

TEST_F(MachineTest, TheTrapInForceGetsTheFailure) {
    Machine& machine = Start({});
    std::vector<std::string> calls;
    machine.SetTrapHandlers(
        [&](int number) {
            calls.push_back("error " + std::to_string(number));
            throw ActivityAbandoned{};
            // Never reached, but it gives the lambda its return type, which would otherwise be
            // void.
            return Machine::TrapOutcome::Unwound;
        },
        [&](int number) {
            calls.push_back("printer " + std::to_string(number));
            return Machine::TrapOutcome::Unwound;  // unwinds all the same
        });
    machine.ArmPrinterTrap();
    // Q is a letter with no drive behind it and gives 68, while 1 is no drive letter and gives 5.
    // Arming one trap replaces the other.
    EXPECT_THROW(machine.MakeDriveCurrent("Q"), ActivityAbandoned);
    machine.ArmErrorTrap();
    EXPECT_THROW(machine.MakeDriveCurrent("1"), ActivityAbandoned);
    EXPECT_EQ(calls, (std::vector<std::string>{"printer 68", "error 5"}));
}

TEST_F(MachineTest, FailureBeforeAnyTrapEndsTheProgramWithAReport) {
    Machine& machine = Start({});
    EXPECT_THROW(machine.FindFirst("Q:\\LHA.EXE"), EndTheProgram);
    EXPECT_NE(machine.endReport().find("error number 68"), std::string::npos) << machine.endReport();
    EXPECT_TRUE(machine.failedToStart());
}

}  // namespace
}  // namespace kestrun
