// Bad settings that the window program meets while running: the error is shown once, and the window stays.
#include "bad_settings.h"
#include "window_support.h"

class BadSettingsWindowTest : public ::testing::TestWithParam<BadSettings::TCase> {};

TEST_P(BadSettingsWindowTest, ShowsTheErrorOnceOrRunsCleanly)
{
    const BadSettings::TCase& Case = GetParam();
    TCapturingReporter Reporter;
    TMainWindow Window(minebots::World(minebots::Settings::FromText(BadSettings::Text(Case)).Values, 5), Reporter);
    const minebots::World& World = Window.GetWorld();
    // A clean run goes through generation ends, where some errors come; then time for a second report that must not come.
    RunWindowThrough(Window,
        {{.Condition = [&] { return !Reporter.Messages.empty() || World.Generation() >= 2; }},
            {.Quiet = std::chrono::milliseconds(100)}});
    if (Case.WindowError)
        EXPECT_EQ(Reporter.Messages, std::vector<std::string>{Case.WindowError});
    else
        EXPECT_EQ(Reporter.Messages, std::vector<std::string>{});
    const QImage Picture = Window.grab().toImage();
    EXPECT_EQ(Picture.size(), QSize(400, 400));
}

namespace {

// Those that stop the program before its window exists are the program tests' cases.
std::vector<BadSettings::TCase> CasesOfARunningWindow()
{
    std::vector<BadSettings::TCase> Result;
    for (const BadSettings::TCase& Case : BadSettings::Cases)
        if (Case.WindowStage != BadSettings::TWindowStage::Startup)
            Result.push_back(Case);
    return Result;
}

}

INSTANTIATE_TEST_SUITE_P(Table, BadSettingsWindowTest, ::testing::ValuesIn(CasesOfARunningWindow()), BadSettings::CaseName);
