#pragma once
// Inside the network layer: owners of libcurl's handles and the options every
// transfer gets.
#include <QByteArray>
#include <QString>

#include <curl/curl.h>

namespace qv::net::detail {

/// True once libcurl is initialised (the first call does it).
bool curlReady();
/// Time limits, verified TLS 1.2 or newer, the trust file, no trace;
/// `errorBuffer` (CURL_ERROR_SIZE bytes) receives libcurl's detail.
void setCommonOptions(CURL *c, char *errorBuffer);
/// The detail of a failed transfer, or libcurl's text for its code.
QString errorText(int code, const char *errorBuffer);

class CurlHandle {
public:
    CurlHandle() : m_c(curl_easy_init()) {}
    ~CurlHandle() { reset(); }
    CurlHandle(const CurlHandle &) = delete;
    CurlHandle &operator=(const CurlHandle &) = delete;
    operator CURL *() const { return m_c; }
    void reset()
    {
        if (m_c)
            curl_easy_cleanup(m_c);
        m_c = nullptr;
    }
    void renew()
    {
        reset();
        m_c = curl_easy_init();
    }

private:
    CURL *m_c;
};

class CurlList {
public:
    CurlList() = default;
    ~CurlList() { curl_slist_free_all(m_head); }
    CurlList(const CurlList &) = delete;
    CurlList &operator=(const CurlList &) = delete;
    void append(const QByteArray &item) { m_head = curl_slist_append(m_head, item.constData()); }
    curl_slist *head() const { return m_head; }

private:
    curl_slist *m_head = nullptr;
};

} // namespace qv::net::detail
