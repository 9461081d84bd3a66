/*
 * Runs the service-password popup. At start-up it masks the popup's three fields, opens the popup
 * on a right double-click on the first calibration panel, shows the CALIB2 tab when the typed
 * password checks out, and changes the password. Checking and storing go through
 * CheckServicePassword and SetServicePassword. InitPasswordField reads passwordpanel, so the
 * panels must already be loaded when it runs.
 */
#include "app/password.h"
#include "app/infotexts.h"
#include "app/settings.h"
#include "app/startup.h"
#include "panels/navigation.h"
#include "platform/popup.h"
#include "uir_ids.h"

// The same three fields are masked at start and emptied each time the popup opens.
static const int passwordFields[] = {PASSWORDP_ENTERPW, PASSWORDP_NEWPW, PASSWORDP_REPEATPW};

void InitPasswordField()
{
    for (int field : passwordFields) {
        PasswordConvert(passwordpanel, field);
        PasswordSetMaxLength(passwordpanel, field, PASSWORD_MAX_LENGTH);
        PasswordSetMask(passwordpanel, field, PASSWORD_MASK);
    }
}

int CBF_CALIBP1(int, int event, void *, int, int)
{
    // The fields are emptied before the popup is shown, so nothing typed the last time is left in
    // them.
    if (event == EVENT_RIGHT_DOUBLE_CLICK) {
        for (int field : passwordFields)
            PasswordSetValue(passwordpanel, field, "");
        InstallPopup(passwordpanel);
    }
    return 0;
}

// Only with the right present password; the new one typed the same twice.
int CBF_ButtonChangePW(int panel, int, int event, void *, int, int)
{
    // Every event other than a commit goes to InfoCallback with this button's info text.
    if (event != EVENT_COMMIT)
        return InfoCallback(event, InfoButtonChangePW);
    const std::string typed = PasswordGetValue(panel, PASSWORDP_NEWPW);
    if (!CheckServicePassword(PasswordGetValue(panel, PASSWORDP_ENTERPW)))
        MessagePopup("ATTENTION!", WRONG_PASSWORD_TEXT);
    else if (typed != PasswordGetValue(panel, PASSWORDP_REPEATPW))
        MessagePopup("ATTENTION!", PASSWORDS_DIFFER_TEXT);
    else if (SetServicePassword(typed))
        MessagePopup("INFO!", PASSWORD_CHANGED_TEXT);
    // Both new-password fields are emptied on every outcome, whether the change succeeded or not;
    // the present-password field keeps its text.
    PasswordSetValue(panel, PASSWORDP_NEWPW, "");
    PasswordSetValue(panel, PASSWORDP_REPEATPW, "");
    return 0;
}

int CBF_StringEnterPW(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    // On a match the CALIB2 tab is shown first and then the popup is removed; on a mismatch the
    // popup stays open.
    if (CheckServicePassword(PasswordGetValue(panel, control))) {
        ShowChildPanelTab(TAB_CALIB2);
        RemovePopup(passwordpanel);
    } else {
        MessagePopup("ATTENTION!", WRONG_PASSWORD_TEXT);
    }
    return 0;
}

int CBF_PASSWORDP(int panel, int event, void *, int, int)
{
    // Closing only removes the popup; its fields keep their text until the next right
    // double-click.
    if (event == EVENT_CLOSE)
        RemovePopup(panel);
    return 0;
}
