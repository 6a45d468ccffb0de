// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QImage>
#include <QRect>

#include <string>

class Dialogs;
class QLabel;

// The picture window: shows one question picture; a click on it or the close box closes it.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    // `screenArea` is the available area of the screen to centre on; a picture larger than it is
    // scaled down to fit, keeping its aspect ratio.
    TForm2(const QImage& picture, const QRect& screenArea, QWidget* parent = nullptr);

    void Image1Click();

    QLabel* Image1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A question's picture (a name relative to the pool's folder) as the picture window shows it; a
// null image and the words of the error box when it cannot be opened or read.
QImage LoadQuestionPicture(const std::string& poolFolder, const std::string& picture, QString& error);

// Loads a question's picture (a name relative to the pool's folder) and shows it in the picture
// window through `dialogs`; an error box when it cannot be opened or read. Nothing for an empty name.
void ShowQuestionPicture(Dialogs& dialogs, QWidget* parent, const std::string& poolFolder,
                         const std::string& picture, const QRect& screenArea);
