// Records every dialog box this thread opens and answers it at once, so no
// test ever waits for a user: message boxes are recorded (caption, text,
// icon) and confirmed; the open dialog is recorded (folder, filter entries,
// read-only box) and answered with the file name queued for it, or cancelled.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

enum class BoxIcon { None, Error, Other };

struct RecordedBox {
    std::string caption;
    std::string text;
    BoxIcon icon;
};

struct RecordedOpenDialog {
    std::string folder;                     // the folder it opened in, with a trailing backslash
    std::vector<std::string> filterEntries; // the descriptions in the file-type list
    int selectedFilter;                     // index in that list
    bool readOnlyBoxShown;
};

class DialogRecorder {
public:
    DialogRecorder();  // hooks this thread; one recorder at a time
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    const std::vector<RecordedBox>& Boxes() const { return boxes_; }
    const std::vector<RecordedOpenDialog>& OpenDialogs() const { return openDialogs_; }
    void Clear();

    // How the next open dialog is answered: with this full file name, or
    // cancelled when it is empty. Without an answer it is cancelled.
    void AnswerOpenDialog(const std::string& fileName) { openAnswer_ = fileName; }

private:
    static LRESULT CALLBACK ActivationHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MessageHook(int code, WPARAM wParam, LPARAM lParam);
    void Answer(HWND dialog);
    void RecordAndAnswerOpenDialog(HWND dialog);

    HHOOK activationHook_;
    HHOOK messageHook_;
    std::vector<RecordedBox> boxes_;
    std::vector<RecordedOpenDialog> openDialogs_;
    std::vector<HWND> answered_;
    std::string openAnswer_;
};
