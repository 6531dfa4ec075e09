#include "ui/progressdialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QSpacerItem>
#include <QVBoxLayout>

ProgressDialog::ProgressDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi();
}

ProgressDialog::~ProgressDialog() = default;

void ProgressDialog::setupUi()
{
    setObjectName(QStringLiteral("ProgressDialog"));
    setWindowModality(Qt::ApplicationModal);
    resize(420, 134);
    setMinimumWidth(400);
    setWindowIcon(QIcon(QStringLiteral(":/appicons/VantoraIcon128.png")));

    auto *verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));

    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    horizontalLayout->addWidget(label);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setValue(24);
    horizontalLayout->addWidget(progressBar);
    verticalLayout_2->addLayout(horizontalLayout);

    auto *verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // Both lines show scene names and file paths: text as typed, never markup.
    text1 = new QLabel(this);
    text1->setObjectName(QStringLiteral("text1"));
    text1->setTextFormat(Qt::PlainText);
    verticalLayout->addWidget(text1);
    text2 = new QLabel(this);
    text2->setObjectName(QStringLiteral("text2"));
    text2->setTextFormat(Qt::PlainText);
    verticalLayout->addWidget(text2);
    verticalLayout_2->addLayout(verticalLayout);

    verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    buttonBox = new QDialogButtonBox(this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Cancel);
    verticalLayout_2->addWidget(buttonBox);

    retranslateUi();

    // Order matters: on Cancel the dialog hides first, then reports the abort.
    connect(buttonBox, SIGNAL(accepted()), this, SLOT(accept()));
    connect(buttonBox, SIGNAL(rejected()), this, SLOT(reject()));
    QMetaObject::connectSlotsByName(this);
}

void ProgressDialog::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("ProgressDialog", "Processing ..."));
    label->setText(QCoreApplication::translate("ProgressDialog", "Progress"));
    text1->setText(QCoreApplication::translate("ProgressDialog", "text1"));
    text2->setText(QCoreApplication::translate("ProgressDialog", "text2"));
}

void ProgressDialog::setTitle(const QString &title)
{
    setWindowTitle(title);
    text1->clear();
    text2->clear();
    QCoreApplication::processEvents();
}

void ProgressDialog::setMaximum(int maximum)
{
    m_progressBase = 0;
    progressBar->setMinimum(0);
    progressBar->setMaximum(maximum);
    progressBar->setValue(0);
}

void ProgressDialog::showDialog()
{
    m_cancelRequested = false;
    show();
    QCoreApplication::processEvents();
}

void ProgressDialog::setText1(const QString &text)
{
    text1->setText(text);
    text2->clear();
    QCoreApplication::processEvents();
}

void ProgressDialog::setText2(const QString &text)
{
    text2->setText(text);
    QCoreApplication::processEvents();
}

void ProgressDialog::setProgress(int progress)
{
    progressBar->setValue(m_progressBase + progress);
    QCoreApplication::processEvents();
}

void ProgressDialog::setProgressBase(int base)
{
    progressBar->setValue(base);
    m_progressBase = base;
    QCoreApplication::processEvents();
}

void ProgressDialog::advanceProgressBase(int step)
{
    m_progressBase += step;
    progressBar->setValue(m_progressBase);
    QCoreApplication::processEvents();
}

void ProgressDialog::on_buttonBox_rejected()
{
    m_cancelRequested = true;
    emit abortPressed();
}

// The dialog is only on screen while work runs. Escape and the window's close button
// would otherwise just hide it and let the main window take commands in the middle
// of the work, so both act exactly like Cancel.
void ProgressDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        reject();
        on_buttonBox_rejected();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ProgressDialog::closeEvent(QCloseEvent *event)
{
    const bool wasVisible = isVisible();
    QDialog::closeEvent(event);
    if (wasVisible && event->isAccepted())
        on_buttonBox_rejected();
}
