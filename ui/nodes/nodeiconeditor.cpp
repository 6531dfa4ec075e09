/*
 * Binds the icon widgets of the form to the current node, which is read anew from NodeEditor on
 * each call. Edits flow from a widget to a slot, then through change(), which pushes a
 * ChangeNodeCommand on the undo stack; the document's nodeChanged signal then leads back to
 * showIcon(), which refreshes the widgets. Handing the icon on to other nodes bypasses change(),
 * because that works on the current node alone, and pushes its own commands inside one macro.
 */
#include "ui/nodes/nodeiconeditor.h"

#include "model/nodeicon.h"
#include "model/nodetype.h"
#include "model/tourdocument.h"
#include "ui/commandgate.h"
#include "ui/commands/changenodecommand.h"
#include "ui/nodes/nodeeditor.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QFileDialog>
#include <QList>
#include <QPair>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QUndoStack>

namespace {

// Steps of the size box fold into one undo step per node.
constexpr int iconSizeMergeId = 31;

// Nodes share a type for their icon when their built-in markers are the same picture:
// the eight arrows of a colour are one link type.
bool sameIconType(int a, int b)
{
    // Compares the characters of the two names, as equal names need not share one pointer.
    return qstrcmp(nodeTypeBaseName(a), nodeTypeBaseName(b)) == 0;
}

} // namespace

NodeIconEditor::NodeIconEditor(TourDocument &document, QUndoStack &history, Ui::MainWindow &form,
                               NodeEditor &nodes)
    : QObject(&nodes)
    , m_document(document)
    , m_history(history)
    , m_form(form)
    , m_nodes(nodes)
{
    CommandGate::connect(m_form.nodeIcon_pushButton, &QPushButton::clicked, this, &NodeIconEditor::chooseIcon);
    CommandGate::connect(m_form.nodeIconClear_pushButton, &QPushButton::clicked, this, &NodeIconEditor::clearIcon);
    CommandGate::connect(m_form.nodeIconSize_spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
                         &NodeIconEditor::setIconSize);
    CommandGate::connect(m_form.nodeIconAll_pushButton, &QPushButton::clicked, this,
                         [this] { useForEveryNodeOfType(); });
    connect(&m_nodes, &NodeEditor::currentNodeShown, this, &NodeIconEditor::showIcon);
    // Both ids must match, so edits to other nodes, such as those made by useForEveryNodeOfType(),
    // do not refresh the fields.
    connect(&m_document, &TourDocument::nodeChanged, this, [this](const QString &sceneId, const QString &nodeId) {
        if (sceneId == m_nodes.sceneId() && nodeId == m_nodes.currentNodeId())
            showIcon();
    });
    m_form.nodeIconSize_spinBox->setRange(Node::MinIconSize, Node::MaxIconSize);
    showIcon();
}

void NodeIconEditor::showIcon()
{
    const Node &node = m_nodes.currentNode();
    // A path that is set counts as an icon even when its file is gone, so such an icon can still
    // be cleared or sized.
    const bool hasIcon = node.isValid() && !node.iconPath().isEmpty();
    QLabel *label = m_form.nodeIcon_label;
    if (!hasIcon) {
        label->setText(tr("Built-in marker"));
        label->setToolTip(QString());
    } else {
        const QFileInfo file(node.iconPath());
        // A picture that has gone missing is drawn as the built-in marker; the field says why.
        label->setText(file.isFile() ? file.fileName() : tr("%1 (missing)").arg(file.fileName()));
        label->setToolTip(QDir::toNativeSeparators(node.iconPath()));
    }
    QSpinBox *size = m_form.nodeIconSize_spinBox;
    const int shown = node.isValid() ? node.iconSize() : Node::DefaultIconSize;
    if (size->value() != shown) {
        // The signal is blocked because setValue() would otherwise run setIconSize() as though the
        // user had changed the size. When the value already matches, the box is left alone, as
        // after an edit made in the box itself.
        const QSignalBlocker quiet(size);
        size->setValue(shown);
    }
    size->setEnabled(hasIcon);
    m_form.nodeIconClear_pushButton->setEnabled(hasIcon);
    m_form.nodeIcon_pushButton->setEnabled(node.isValid());
    m_form.nodeIconAll_pushButton->setEnabled(node.isValid());
}

void NodeIconEditor::change(const QString &path, int size, const QString &text, int mergeId)
{
    // Every edit of the current node's icon ends here. Without a current node nothing happens, so
    // callers such as clearIcon() need no check of their own.
    const Node &before = m_nodes.currentNode();
    if (!before.isValid())
        return;
    Node after = before;
    after.setIcon(path, size);
    // The test reads the values back from the copy, so it judges what the node would really hold.
    // An edit that changes neither path nor size leaves no empty step in the undo history.
    if (after.iconPath() == before.iconPath() && after.iconSize() == before.iconSize())
        return;
    m_history.push(new ChangeNodeCommand(m_document, m_nodes.sceneId(), before, after, text, mergeId));
}

void NodeIconEditor::chooseIcon()
{
    const Node &node = m_nodes.currentNode();
    if (!node.isValid())
        return;
    const QString start = node.iconPath().isEmpty() ? QString() : QFileInfo(node.iconPath()).absolutePath();
    const QString path = QFileDialog::getOpenFileName(m_form.nodedetails_groupBox->window(), tr("Choose Icon"), start,
                                                      tr("Icon images (*.png *.svg)"), nullptr,
                                                      m_dialogOptions ? *m_dialogOptions : QFileDialog::Options());
    if (path.isEmpty())
        return;
    if (!setIcon(path)) {
        QString why;
        // Reads the file a second time just to get the reason for the message, since setIcon()
        // reports no more than success or failure.
        NodeIcon::read(path, nullptr, &why);
        QMessageBox::warning(m_form.nodedetails_groupBox->window(), tr("Choose Icon"),
                             tr("\"%1\" cannot be used as an icon: %2.").arg(QDir::toNativeSeparators(path), why));
    }
}

bool NodeIconEditor::setIcon(const QString &path)
{
    const Node &node = m_nodes.currentNode();
    if (!node.isValid())
        return false;
    if (NodeIcon::read(path, nullptr) == NodeIcon::Unreadable)
        return false;
    // The path is made absolute, so the icon does not depend on the working directory. The result
    // is true even if the node already had this picture and change() pushed nothing.
    change(QFileInfo(path).absoluteFilePath(), node.iconSize(), tr("Change Node Icon"));
    return true;
}

void NodeIconEditor::clearIcon()
{
    // The size is kept, so a picture chosen later starts with it.
    change(QString(), m_nodes.currentNode().iconSize(), tr("Clear Node Icon"));
}

void NodeIconEditor::setIconSize(int size)
{
    const Node &node = m_nodes.currentNode();
    if (node.iconPath().isEmpty())
        return;
    // The merge id is passed for size steps alone; choosing or clearing an icon uses the default
    // of -1.
    change(node.iconPath(), size, tr("Change Icon Size"), iconSizeMergeId);
}

int NodeIconEditor::useForEveryNodeOfType()
{
    // A copy, not a reference, because the pushes below change nodes in the document while the
    // source is still being read.
    const Node source = m_nodes.currentNode();
    if (!source.isValid())
        return 0;
    // Gathered first: every step pushed changes the lists being looked through.
    QList<QPair<QString, Node>> targets;
    for (const Scene &scene : m_document.tour().scenes()) {
        for (const Node &node : scene.nodes()) {
            // Nodes that already have this path and size are left out. That also excludes the
            // source itself, so the count covers just the nodes that change.
            if (sameIconType(node.type(), source.type())
                && (node.iconPath() != source.iconPath() || node.iconSize() != source.iconSize()))
                targets.append(qMakePair(scene.id(), node));
        }
    }
    const int changed = targets.size();
    if (changed > 0) {
        const QString text = tr("Use Icon for Every Node of This Type");
        // The macro is opened only when there is a target; an empty one would still add a step to
        // the undo history.
        m_history.beginMacro(text);
        for (const auto &target : qAsConst(targets)) {
            Node after = target.second;
            after.setIcon(source.iconPath(), source.iconSize());
            m_history.push(new ChangeNodeCommand(m_document, target.first, target.second, after, text));
        }
        m_history.endMacro();
    }
    // Sent for a count of zero as well, so the user gets an answer when nothing had to change.
    emit message(tr("%n more node(s) now show this icon.", nullptr, changed));
    return changed;
}
