// The service password popup: opening, the check, the field's limits, and where the password lives.
#include "app/password.h"
#include "app/settings.h"
#include "app/startup.h"
#include "platform/uiwidgets.h"
#include "support/program_fixture.h"
#include "uir_ids.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace {

// Each test starts with the password popup open. The settings file is removed so the factory
// password applies, CALIBRATE shows the calibration tab, and a right double-click on calibpanel1
// installs the popup. TearDown removes the popup whatever state the test left it in.
class Password : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        QFile::remove(QString::fromStdString(settingsFileName)); // factory password
        CallCtrlCallback(mainpanel, MAINP_CALIBRATE, EVENT_COMMIT);
        CallPanelCallback(calibpanel1, EVENT_RIGHT_DOUBLE_CLICK);
    }
    void TearDown() override { RemovePopup(passwordpanel); }

    // Puts the text into the entry field, then runs its commit callback, the same as pressing
    // Enter. The callback's return value is passed through.
    static int Enter(const std::string &typed)
    {
        PasswordSetValue(passwordpanel, PASSWORDP_ENTERPW, typed);
        return CallCtrlCallback(passwordpanel, PASSWORDP_ENTERPW, EVENT_COMMIT);
    }
    // Returns the Qt line edit behind the entry control, so tests can send real key events and
    // read the masked text. It returns null if the control is not found.
    static QLineEdit *Field()
    {
        uitk::Ctrl *c = uitk::FindCtrl(passwordpanel, PASSWORDP_ENTERPW);
        return c ? c->edit : nullptr;
    }
    // The operator fills the three fields and clicks CHANGE PASSWORD.
    static void Change(const std::string &present, const std::string &fresh, const std::string &repeated)
    {
        PasswordSetValue(passwordpanel, PASSWORDP_ENTERPW, present);
        PasswordSetValue(passwordpanel, PASSWORDP_NEWPW, fresh);
        PasswordSetValue(passwordpanel, PASSWORDP_REPEATPW, repeated);
        // The click goes through Qt to the button widget itself, so the button's own handler runs,
        // not a direct callback call.
        QTest::mouseClick(static_cast<QPushButton *>(uitk::FindCtrl(passwordpanel, PASSWORDP_CHANGEPW)->w),
                          Qt::LeftButton);
    }
};

TEST_F(Password, RightDoubleClickOnCalibrationPanelOpensTheModalPopup)
{
    // The popup sits over the calibration panel, which stays visible underneath it.
    EXPECT_TRUE(IsPopupInstalled(passwordpanel));
    EXPECT_TRUE(IsPanelVisible(calibpanel1));
}

TEST_F(Password, OnlyTheExactPasswordIsAccepted)
{
    // The wrong entries differ from the accepted one by leading or trailing space, by case, or by
    // one missing or extra letter, or are empty. Acceptance therefore needs an exact match with no
    // trimming or case folding.
    for (const char *wrong : {"", "gravel ", " gravel", "Gravel", "GRAVEL", "grave", "gravell"}) {
        // The records are cleared for each attempt, so the single message checked belongs to that
        // attempt.
        PopupSeamClear();
        Enter(wrong);
        ASSERT_EQ(PopupSeamRecords().size(), 1u) << '"' << wrong << '"';
        EXPECT_EQ(PopupSeamRecords()[0].title, "ATTENTION!");
        EXPECT_EQ(PopupSeamRecords()[0].text, "Wrong password. \nPlease try again.");
        EXPECT_TRUE(IsPopupInstalled(passwordpanel)) << "stays open after a wrong entry";
        EXPECT_EQ(PasswordGetValue(passwordpanel, PASSWORDP_ENTERPW), wrong) << "typed text kept for correction";
        EXPECT_TRUE(IsPanelVisible(calibpanel1));
        EXPECT_FALSE(IsPanelVisible(calibpanel2));
    }
    PopupSeamClear();
    // The right password closes the popup without any message and swaps calibpanel1 for
    // calibpanel2. The CALIBRATE button colour is checked as well.
    Enter("gravel");
    EXPECT_TRUE(PopupSeamRecords().empty());
    EXPECT_FALSE(IsPopupInstalled(passwordpanel));
    EXPECT_TRUE(IsPanelVisible(calibpanel2));
    EXPECT_FALSE(IsPanelVisible(calibpanel1));
    EXPECT_EQ(GetCtrlColor(mainpanel, MAINP_CALIBRATE, COLOR_BUTTON), 0xC0C0C0);
}

TEST_F(Password, ReopeningShowsAnEmptyField)
{
    // Text is typed, then the popup is closed and reopened. The field must then be empty both in
    // the stored value and in the Qt line edit.
    Enter("something");
    CallPanelCallback(passwordpanel, EVENT_CLOSE);
    CallPanelCallback(calibpanel1, EVENT_RIGHT_DOUBLE_CLICK);
    EXPECT_EQ(PasswordGetValue(passwordpanel, PASSWORDP_ENTERPW), "");
    ASSERT_NE(Field(), nullptr);
    EXPECT_EQ(Field()->text(), "");
}

TEST_F(Password, ClosingThePopupLeavesTheTabAreaAsItWas)
{
    // Closing without an entry raises no message and leaves calibpanel1 in front.
    CallPanelCallback(passwordpanel, EVENT_CLOSE);
    EXPECT_FALSE(IsPopupInstalled(passwordpanel));
    EXPECT_TRUE(IsPanelVisible(calibpanel1));
    EXPECT_FALSE(IsPanelVisible(calibpanel2));
    EXPECT_TRUE(PopupSeamRecords().empty());
}

TEST_F(Password, TypedKeysAreMaskedAndTheTwentyFirstIsRefused)
{
    QLineEdit *field = Field();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    // Twenty-one characters are typed one key event at a time. The field keeps the first 20 and
    // shows one asterisk for each character it kept.
    const QString typed = "abcdefghij0123456789X";
    for (QChar ch : typed) {
        // A key code of 0 with the character as the event text makes the line edit insert that
        // text, the same as a typed key.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
    }
    EXPECT_EQ(PasswordGetValue(passwordpanel, PASSWORDP_ENTERPW), typed.left(20).toStdString());
    EXPECT_EQ(field->text(), QString(20, '*'));
}

TEST_F(Password, AChangedPasswordIsStoredOnlyAsAHash)
{
    // After storing, the file must hold the hash key but not the plain password. The check must
    // accept the new password and refuse the factory one.
    ASSERT_TRUE(SetServicePassword("Kolvu-Service 7"));
    QFile f(QString::fromStdString(settingsFileName));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray stored = f.readAll();
    EXPECT_FALSE(stored.contains("Kolvu-Service 7"));
    EXPECT_TRUE(stored.contains(KEY_SERVICE_PASSWORD_HASH));
    EXPECT_FALSE(CheckServicePassword("gravel"));
    EXPECT_TRUE(CheckServicePassword("Kolvu-Service 7"));
    // Storing the same password again gives a fresh salt, so equal passwords do not show.
    f.close();
    ASSERT_TRUE(SetServicePassword("Kolvu-Service 7"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_NE(f.readAll(), stored);
}

TEST_F(Password, NewHashesAreStretchedByHundredsOfThousandsAndOlderOnesStayReadable)
{
    ASSERT_TRUE(SetServicePassword("Kolvu-Service 7"));
    // The stored iteration count must be at least 300000.
    EXPECT_GE(std::stoi(ReadSettings().at(KEY_SERVICE_PASSWORD_ITERATIONS)), 300000);
    // Stored before counts were kept: salt and hash of "old one" with 10 000 iterations.
    WriteSettings({{KEY_SERVICE_PASSWORD_SALT, "00112233445566778899aabbccddeeff"},
                   {KEY_SERVICE_PASSWORD_HASH, "889d76008cc20694830a2cfd847289be2e1afff7c798b848c523f0d76326fb4d"}});
    EXPECT_TRUE(CheckServicePassword("old one"));
    EXPECT_FALSE(CheckServicePassword("gravel"));
    // A count out of reason is refused rather than run.
    auto settings = ReadSettings();
    settings[KEY_SERVICE_PASSWORD_ITERATIONS] = "2147483647";
    WriteSettings(settings);
    EXPECT_FALSE(CheckServicePassword("old one"));
}

TEST_F(Password, TheOperatorChangesItAfterTheRightPasswordTypingTheNewOneTwice)
{
    // The rows run in order and build on each other. A wrong present password and a mismatched
    // repeat both keep the factory password. An empty new password is rejected with the length
    // range. Row 4 sets a non-ASCII password, and row 5 must use it as the present one to change
    // to exactly 20 characters.
    struct Case {
        const char *present, *fresh, *repeated;
        const char *shown;
        const char *valid; // the password that works afterwards
    } cases[] = {
        {"gravl", "new-one", "new-one", WRONG_PASSWORD_TEXT, "gravel"},
        {"gravel", "new-one", "new-on", PASSWORDS_DIFFER_TEXT, "gravel"},
        {"gravel", "", "", "1 to 20 characters", "gravel"},
        {"gravel", "Zw\u00F6lf Zeichen!", "Zw\u00F6lf Zeichen!", PASSWORD_CHANGED_TEXT, "Zw\u00F6lf Zeichen!"},
        {"Zw\u00F6lf Zeichen!", "abcdefghij0123456789", "abcdefghij0123456789", PASSWORD_CHANGED_TEXT,
         "abcdefghij0123456789"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fresh);
        PopupSeamClear();
        Change(c.present, c.fresh, c.repeated);
        ASSERT_EQ(PopupSeamRecords().size(), 1u);
        // Only a part of the message must appear, so each case names the text that marks its
        // outcome.
        EXPECT_NE(PopupSeamRecords()[0].text.find(c.shown), std::string::npos) << PopupSeamRecords()[0].text;
        EXPECT_TRUE(CheckServicePassword(c.valid));
        // The new-password field is emptied after every outcome, whether the change was accepted
        // or refused.
        EXPECT_EQ(PasswordGetValue(passwordpanel, PASSWORDP_NEWPW), "") << "the new password is not kept in the field";
    }
    // After the changes the factory password is refused, and the file does not contain the last
    // password in plain text.
    EXPECT_FALSE(CheckServicePassword("gravel"));
    QFile f(QString::fromStdString(settingsFileName));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("abcdefghij"));
}

TEST_F(Password, TheSetterRefusesWhatTheFieldCouldNeverTake)
{
    // The refused inputs are empty, 21 characters, a line break and a tab. Each must return false
    // and raise exactly one popup. Twenty characters is the accepted boundary.
    for (const std::string &refused : {std::string(), std::string(21, 'x'), std::string("line\nbreak"), std::string("tab\t")}) {
        PopupSeamClear();
        EXPECT_FALSE(SetServicePassword(refused)) << refused;
        EXPECT_EQ(PopupSeamRecords().size(), 1u);
    }
    EXPECT_TRUE(SetServicePassword(std::string(20, 'x')));
    EXPECT_TRUE(CheckServicePassword(std::string(20, 'x')));
}

TEST_F(Password, AFailedSaveIsReportedAndKeepsThePassword)
{
    // settingsFileName is pointed into a directory that does not exist, so saving fails. It is
    // restored before the checks, so that CheckServicePassword reads the real file, where the
    // factory password still holds.
    const std::string kept = settingsFileName;
    settingsFileName = JoinPath(kept + ".missing-dir", "settings");
    EXPECT_FALSE(SetServicePassword("other"));
    settingsFileName = kept;
    ASSERT_EQ(PopupSeamRecords().size(), 1u);
    EXPECT_EQ(PopupSeamRecords()[0].title, "ATTENTION!");
    EXPECT_TRUE(CheckServicePassword("gravel"));
}

} // namespace
