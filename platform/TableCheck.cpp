#include "platform/TableCheck.h"

#include "platform/TableFile.h"

#include <exception>

namespace vexta {

TTableCheck::TTableCheck(const QString& path)
{
    thread_ = std::thread([this, path] {
        try {
            ran_ = TTableFile::CheckAlone(path, problem_);
        } catch (const std::exception& e) {
            ran_ = false;  // the opener checks on its own connection
            problem_ = QString::fromLocal8Bit(e.what());
        }
    });
}

TTableCheck::~TTableCheck()
{
    if (thread_.joinable())
        thread_.join();
}

bool TTableCheck::Wait(QString& problem)
{
    if (thread_.joinable())
        thread_.join();
    problem = problem_;
    return ran_;
}

}  // namespace vexta
