#include "platform/PasswordVault.h"
#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace vexta {
namespace {

class PasswordVaultTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(TPasswordVault::KeyFileName()); }
};

int ModeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return int(st.st_mode & 0777);
}

TEST_F(PasswordVaultTest, SealsUnderAPrivateKeyOutsideTheProgramFolder)
{
    const QString clear = QString::fromUtf8("s3cr\xC3\xA9t pass");
    QString sealed, again;
    ASSERT_TRUE(TPasswordVault::Protect(clear, sealed));
    ASSERT_TRUE(TPasswordVault::Protect(clear, again));
    EXPECT_TRUE(TPasswordVault::IsProtected(sealed));
    EXPECT_FALSE(sealed.contains("s3cr"));
    EXPECT_NE(sealed, again);  // a fresh nonce every time

    QString back;
    ASSERT_TRUE(TPasswordVault::Unprotect(sealed, back));
    EXPECT_EQ(back, clear);

    const QString key = TPasswordVault::KeyFileName();
    EXPECT_TRUE(key.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Vexta/"));
    EXPECT_NE(QFileInfo(key).absolutePath(), QFileInfo(ProgramDir()).absoluteFilePath());
    EXPECT_EQ(ModeOf(key), 0600);
    EXPECT_EQ(ModeOf(QFileInfo(key).absolutePath()), 0700);
    EXPECT_EQ(QFileInfo(key).size(), 32);
}

TEST_F(PasswordVaultTest, ClearOlderValuesPassAndBrokenSealsFail)
{
    QString out = "x";
    EXPECT_TRUE(TPasswordVault::Unprotect("hunter2", out));
    EXPECT_EQ(out, "hunter2");
    QString sealed;
    ASSERT_TRUE(TPasswordVault::Protect("", sealed));
    EXPECT_TRUE(sealed.isEmpty());
    EXPECT_FALSE(QFile::exists(TPasswordVault::KeyFileName()));

    ASSERT_TRUE(TPasswordVault::Protect("hunter2", sealed));
    QString tampered = sealed;
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(TPasswordVault::Unprotect(tampered, out));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(TPasswordVault::Unprotect(sealed.left(10), out));

    // Another user's key (or a lost one) opens nothing.
    QFile::remove(TPasswordVault::KeyFileName());
    QString fresh;
    ASSERT_TRUE(TPasswordVault::Protect("other", fresh));
    EXPECT_FALSE(TPasswordVault::Unprotect(sealed, out));
    EXPECT_TRUE(out.isEmpty());
}

}  // namespace
}  // namespace vexta
