#include "app/password.h"
#include "app/settings.h"
#include "app/startup.h"
#include "panels/navigation.h"
#include "platform/popup.h"
#include "uir_ids.h"

void InitPasswordField()
{
    PasswordConvert(passwordpanel, PASSWORDP_ENTERPW);
    PasswordSetMaxLength(passwordpanel, PASSWORDP_ENTERPW, PASSWORD_MAX_LENGTH);
    PasswordSetMask(passwordpanel, PASSWORDP_ENTERPW, PASSWORD_MASK);
}

int CBF_CALIBP1(int, int event, void *, int, int)
{
    if (event == EVENT_RIGHT_DOUBLE_CLICK) {
        PasswordSetValue(passwordpanel, PASSWORDP_ENTERPW, "");
        InstallPopup(passwordpanel);
    }
    return 0;
}

int CBF_StringEnterPW(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    if (CheckServicePassword(PasswordGetValue(panel, control))) {
        ShowChildPanelTab(8);
        RemovePopup(passwordpanel);
    } else {
        MessagePopup("ATTENTION!", WRONG_PASSWORD_TEXT);
    }
    return 0;
}

int CBF_PASSWORDP(int panel, int event, void *, int, int)
{
    if (event == EVENT_CLOSE)
        RemovePopup(panel);
    return 0;
}
