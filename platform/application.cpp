#include "application.h"

#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QMetaObject>
#include <QString>

#include "form.h"
#include "screen.h"

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv)
    : app_(argc, argv), screen_(std::make_unique<TScreen>()) {
  Application = this;
  Screen = screen_.get();
}

TApplication::~TApplication() {
  forms_.clear();
  Screen = nullptr;
  Application = nullptr;
}

void TApplication::Initialize() {
  // The window is laid out in pixels for the classic 8-point "MS Sans Serif"; where that is
  // not installed, take a sans-serif of the same narrow build so every text fits its control.
  QFont::insertSubstitutions(
      QStringLiteral("MS Sans Serif"),
      {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
       QStringLiteral("Arial"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tessivo2d.ico")));
}

void TApplication::SetTitle(const std::string& title) {
  title_ = title;
  // Only the application name: a display name would be appended to every window title.
  QApplication::setApplicationName(QString::fromStdString(title));
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
  TForm& created = *form;
  forms_.push_back(std::move(form));
  if (mainForm_ == nullptr) mainForm_ = &created;
  created.Loaded();
}

int TApplication::Run() {
  if (mainForm_ == nullptr) return 0;
  mainForm_->Show();
  return QApplication::exec();
}

void TApplication::ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::RunHandler(const std::function<void()>& handler) {
  ++handlerDepth_;
  try {
    handler();
  } catch (const std::exception& error) {
    HandleException(error);
  } catch (...) {
    HandleException(std::runtime_error("Unknown error"));
  }
  --handlerDepth_;
  if (handlerDepth_ == 0 && closeWhenIdle_ != nullptr) {
    TForm* form = std::exchange(closeWhenIdle_, nullptr);
    QMetaObject::invokeMethod(form, &QWidget::close, Qt::QueuedConnection);
  }
}

void TApplication::CloseWhenIdle(TForm& form) {
  closeWhenIdle_ = &form;
}

void TApplication::HandleException(const std::exception& error) {
  if (OnException) {
    OnException(error);
  } else {
    ShowException(error);
  }
}

void TApplication::ShowException(const std::exception& error) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(title_),
                  QString::fromStdString(ErrorReportText(error.what())), QMessageBox::Ok,
                  mainForm_);
  box.exec();
}

std::string ErrorReportText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}
