#include "platform/ContainedCommand.h"

#include <QIODevice>

namespace gw {

namespace {

constexpr char kOut = 'o';
constexpr char kErr = 'e';
constexpr char kCode = 'c';

// A write-only device whose writes go to the parent as messages, tagged
// with the stream they belong to.
class MessageDevice : public QIODevice {
 public:
  MessageDevice(char tag, const ContainedRun::Send& send) : tag_(tag), send_(send) { open(QIODevice::WriteOnly); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    send_(QByteArray(1, tag_) + QByteArray(data, qsizetype(size)));
    return size;
  }

 private:
  char tag_;
  const ContainedRun::Send& send_;
};

}  // namespace

int runContainedCommand(QTextStream& out, QTextStream& err, const ContainmentOptions& options,
                        const ContainedCommand& command, const QString& subject, int failedCode) {
  // The child starts with copies of the buffers: empty them first.
  out.flush();
  err.flush();
  int code = failedCode;
  const Status run = ContainedRun(options).runReporting(
      [&command](const ContainedRun::Send& send) {
        MessageDevice outDevice(kOut, send);
        MessageDevice errDevice(kErr, send);
        QTextStream childOut(&outDevice);
        QTextStream childErr(&errDevice);
        const int result = command(childOut, childErr);
        childOut.flush();
        childErr.flush();
        send(QByteArray(1, kCode) + QByteArray::number(result));
      },
      [&](const QByteArray& message) {
        const QString text = QString::fromUtf8(message.mid(1));
        if (message.startsWith(kOut))
          out << text << Qt::flush;
        else if (message.startsWith(kErr))
          err << text << Qt::flush;
        else if (message.startsWith(kCode))
          code = message.mid(1).toInt();
      });
  if (!run) {
    err << "glyphwork: " << subject << ": " << run.failure().text << '\n' << Qt::flush;
    return failedCode;
  }
  return code;
}

}  // namespace gw
