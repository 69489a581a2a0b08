// SPDX-License-Identifier: Proprietary
// The application object the report tests paint with: offscreen, created once for the whole run.
#include <QGuiApplication>

#include <clocale>
#include <memory>

#include <gtest/gtest.h>

namespace {

class QtAmbiente : public ::testing::Environment {
  public:
    void SetUp() override {
        if (QCoreApplication::instance()) return;
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
        std::setlocale(LC_NUMERIC, "C");
    }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 3;
    char nome_[16] = "test_reports";
    char opcao_[16] = "-platform";
    char plataforma_[16] = "offscreen";
    char* argv_[4] = {nome_, opcao_, plataforma_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kAmbiente =
    ::testing::AddGlobalTestEnvironment(new QtAmbiente);

}  // namespace
