// Preloaded (LD_PRELOAD) into a program we start whose servers listen on every interface whatever
// address they are given (fldigi 4.1 binds its XML-RPC port, which keys the transmitter, to 0.0.0.0):
// a TCP socket bound to the wildcard address on a port of its own is bound to loopback instead, and so is
// one that listens without being bound (fldigi does that when its ARQ port is taken; the system would
// otherwise give it a port of its own on every interface). Outgoing sockets and UDP are left alone.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace {

using TBind = int (*)(int, const sockaddr*, socklen_t);
using TListen = int (*)(int, int);

TBind RealBind()
{
    static TBind real = reinterpret_cast<TBind>(dlsym(RTLD_NEXT, "bind"));
    return real;
}

TListen RealListen()
{
    static TListen real = reinterpret_cast<TListen>(dlsym(RTLD_NEXT, "listen"));
    return real;
}

bool IsStream(int fd)
{
    int type = 0;
    socklen_t size = sizeof type;
    return getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) == 0 && type == SOCK_STREAM;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int bind(int fd, const sockaddr* address, socklen_t length)
{
    const TBind real = RealBind();
    if (!real)
        return -1;
    if (address && IsStream(fd)) {
        if (address->sa_family == AF_INET && length >= socklen_t(sizeof(sockaddr_in))) {
            sockaddr_in in;
            std::memcpy(&in, address, sizeof in);
            if (in.sin_addr.s_addr == htonl(INADDR_ANY) && in.sin_port != 0) {
                in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                return real(fd, reinterpret_cast<const sockaddr*>(&in), sizeof in);
            }
        } else if (address->sa_family == AF_INET6 && length >= socklen_t(sizeof(sockaddr_in6))) {
            sockaddr_in6 in6;
            std::memcpy(&in6, address, sizeof in6);
            if (std::memcmp(&in6.sin6_addr, &in6addr_any, sizeof in6addr_any) == 0 && in6.sin6_port != 0) {
                in6.sin6_addr = in6addr_loopback;
                return real(fd, reinterpret_cast<const sockaddr*>(&in6), sizeof in6);
            }
        }
    }
    return real(fd, address, length);
}

extern "C" __attribute__((visibility("default"))) int listen(int fd, int backlog)
{
    const TListen real = RealListen();
    if (!real)
        return -1;
    sockaddr_storage own {};
    socklen_t length = sizeof own;
    if (IsStream(fd) && getsockname(fd, reinterpret_cast<sockaddr*>(&own), &length) == 0) {
        if (own.ss_family == AF_INET) {
            sockaddr_in in;
            std::memcpy(&in, &own, sizeof in);
            if (in.sin_port == 0) {
                in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                if (const TBind bindNow = RealBind()) bindNow(fd, reinterpret_cast<const sockaddr*>(&in), sizeof in);
            }
        } else if (own.ss_family == AF_INET6) {
            sockaddr_in6 in6;
            std::memcpy(&in6, &own, sizeof in6);
            if (in6.sin6_port == 0) {
                in6.sin6_addr = in6addr_loopback;
                if (const TBind bindNow = RealBind()) bindNow(fd, reinterpret_cast<const sockaddr*>(&in6), sizeof in6);
            }
        }
    }
    return real(fd, backlog);
}
