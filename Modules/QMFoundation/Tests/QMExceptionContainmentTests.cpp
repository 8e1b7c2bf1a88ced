#include "QMBoundedFileIOTestSupport.h"

#include <QMFoundation/QMExceptionContainment.h>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using namespace qm_bounded_file_io_test;

// Sends the console (standard error) to a file for the life of the object.
class CapturedConsole {
public:
    CapturedConsole() : path_(folder_ / "console.txt") {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int file = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
    ~CapturedConsole() { restore(); }
    std::string text() {
        restore();
        return readFile(path_);
    }

private:
    void restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }
    TemporaryFolder folder_;
    std::filesystem::path path_;
    int saved_ = -1;
};

TEST(ExceptionContainment, VendorKitExceptionsAreLoggedWithTheirCallSite) {
    CapturedConsole console;
    QMSDKLogException("DeckLink.StartStreams", "device busy");
    QMSDKLogException(nullptr, "no label");
    QMSDKLogException("AJA.AutoCirculateTransfer", nullptr);
    EXPECT_EQ(console.text(), "[QMSDKException] DeckLink.StartStreams: device busy\n"
                              "[QMSDKException] unknown: no label\n"
                              "[QMSDKException] AJA.AutoCirculateTransfer: (no message)\n");
}

struct SilentError : std::exception {
    const char* what() const noexcept override { return ""; }
};

TEST(ExceptionContainment, PlatformExceptionsAreLoggedWithNameAndReason) {
    CapturedConsole console;
    QMLogPlatformExceptionNoThrow("Writer.CreateInput", std::invalid_argument("unsupported output settings"));
    QMLogPlatformExceptionNoThrow(nullptr, SilentError{});
    EXPECT_EQ(console.text(),
              "[QMPlatformException] Writer.CreateInput: std::invalid_argument \u2014 unsupported "
              "output settings\n"
              "[QMPlatformException] unknown: (anonymous namespace)::SilentError \u2014 (no reason)\n");
}

TEST(ExceptionContainment, AWrappedCallGivesItsResultOrNothing) {
    CapturedConsole console;
    const auto made = QMContainPlatformCallNoThrow("QMAVAssetWriterInput", "Writer.Input", [] { return 42; });
    const auto failed = QMContainPlatformCallNoThrow("QMAVAssetWriterInput", "Writer.Input", []() -> int {
        throw std::runtime_error("cannot add input");
    });
    const auto odd = QMContainPlatformCallNoThrow("QMAVAssetWriterAdaptor", "Writer.Adaptor",
                                                  []() -> std::string { throw "adaptor refused"; });
    const auto nil = QMContainPlatformCallNoThrow("QMAVAssetWriterPool", nullptr,
                                                  []() -> int { throw static_cast<const char*>(nullptr); });
    const auto opaque =
        QMContainPlatformCallNoThrow("QMAVAssetWriterPool", "Writer.Pool", []() -> int { throw 7; });
    const bool ran = QMContainPlatformCallNoThrow("QMAVAssetWriterPool", "Writer.Start", [] {});
    const bool threw = QMContainPlatformCallNoThrow("QMAVAssetWriterPool", "Writer.Start",
                                                    [] { throw std::string("not ready"); });

    EXPECT_EQ(made, std::optional<int>(42));
    EXPECT_EQ(failed, std::nullopt);
    EXPECT_EQ(odd, std::nullopt);
    EXPECT_EQ(nil, std::nullopt);
    EXPECT_EQ(opaque, std::nullopt);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(threw);
    EXPECT_EQ(console.text(),
              "[QMPlatformException] Writer.Input: std::runtime_error \u2014 cannot add input\n"
              "[QMAVAssetWriterAdaptor] Writer.Adaptor non-std::exception object: adaptor refused\n"
              "[QMAVAssetWriterPool] unknown non-std::exception object: (nil)\n"
              "[QMAVAssetWriterPool] Writer.Pool non-std::exception object: (unknown)\n"
              "[QMAVAssetWriterPool] Writer.Start non-std::exception object: not ready\n");
}

} // namespace
