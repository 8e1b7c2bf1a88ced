#include "LUT/Cube/LUTCubeTestTexts.h"

#include <QMColorProcessing/LUT/LUT3D.h>
#include <QMTestSupport/QMTemporaryFolder.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class LUT3DLoadTest : public testing::Test {
protected:
    fs::path write(const std::string& name, const std::string& bytes) {
        const auto path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    qm_test::TemporaryFolder temporary_{"lut3d-load"};
    const fs::path folder_ = temporary_.path();
};

const std::string notBoundedRegular = "LUT file is not a bounded regular file";

TEST_F(LUT3DLoadTest, ReadsAValidFile) {
    const auto lut = LUT3D::load(write("a.cube", "TITLE \"A\"\n" + identityCubeText(2, 8)));
    ASSERT_TRUE(lut);
    EXPECT_EQ(lut->title(), "A");
    EXPECT_EQ(lut->rgbaFloat32(), LUT3D::identity().rgbaFloat32());
}

TEST_F(LUT3DLoadTest, ParseFailuresPassThrough) {
    const auto lut = LUT3D::load(write("bad.cube", "LUT_1D_SIZE 4\n"));
    ASSERT_FALSE(lut);
    EXPECT_EQ(lut.error().kind, LUTError::Kind::malformed);
}

TEST_F(LUT3DLoadTest, RefusesFilesThatAreNotBoundedRegularFiles) {
    const auto target = write("a.cube", identityCubeText(2, 8));
    fs::create_symlink(target, folder_ / "link.cube");
    fs::create_hard_link(write("b.cube", identityCubeText(2, 8)), folder_ / "b-link.cube");
    const auto oversized = folder_ / "big.cube";
    std::ofstream(oversized).close();
    fs::resize_file(oversized, static_cast<std::uintmax_t>(LUT3D::maximumFileBytes) + 1);

    for (const auto& path :
         {folder_ / "missing.cube", folder_ / "link.cube", folder_ / "b.cube", oversized, folder_}) {
        const auto lut = LUT3D::load(path);
        ASSERT_FALSE(lut) << path;
        EXPECT_EQ(lut.error(), LUTError::ioError(notBoundedRegular)) << path;
    }
}

TEST_F(LUT3DLoadTest, RefusesTextThatIsNotUTF8) {
    for (const std::string& bytes : {std::string("LUT_3D_SIZE 2\n\xff\n"), std::string("TITLE \xc3\n"),
                                     std::string("TITLE \xed\xa0\x80\n"), std::string("TITLE \xc0\xaf\n")}) {
        const auto lut = LUT3D::load(write("u.cube", bytes));
        ASSERT_FALSE(lut);
        EXPECT_EQ(lut.error(), LUTError::ioError("LUT file is too large or is not UTF-8"));
    }
}

} // namespace
