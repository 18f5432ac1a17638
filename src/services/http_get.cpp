#include "services/http_get.hpp"

#include <mutex>

#include <curl/curl.h>

#include "engine/platform/atomic_file.hpp"

namespace game {

namespace {

// The transfer's state the libcurl callbacks see.
struct HttpTransfer {
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
};

// How often a transfer that waits on the network looks at its cancel flag.
constexpr int kCancelCheckMillis = 10;

std::size_t HttpGetWrite(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer->body.size() + bytes > transfer->maxBytes) {
    transfer->tooLarge = true;
    return 0;  // anything short of `bytes` makes libcurl stop with a write error
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// libcurl's global set-up is not safe to race with itself; it happens once, for the whole run.
void HttpGetGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// For a file address, why it must not be read: libcurl would wait for ever opening a FIFO, and no
// cancel reaches it there. Empty for every other address and for regular files.
std::string HttpGetFileFault(const std::string& url) {
  CURLU* parts = curl_url();
  if (parts == nullptr) return "";
  std::string fault;
  char* scheme = nullptr;
  char* path = nullptr;
  if (curl_url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parts, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && std::string(scheme) == "file" &&
      curl_url_get(parts, CURLUPART_PATH, &path, CURLU_URLDECODE) == CURLUE_OK)
    engine::AtomicFile::IsAbsentOrRegular(path, fault);
  curl_free(scheme);
  curl_free(path);
  curl_url_cleanup(parts);
  return fault;
}

}  // namespace

HttpGet::Result HttpGet::Fetch(const std::string& url, const Limits& limits, const std::atomic<bool>* cancel) {
  return Transfer(url, nullptr, limits, cancel, nullptr);
}

HttpGet::Result HttpGet::PostJson(const std::string& url, const std::string& body, const Limits& limits,
                                  const std::atomic<bool>* cancel, const std::function<void()>& whileWaiting) {
  return Transfer(url, &body, limits, cancel, whileWaiting ? &whileWaiting : nullptr);
}

HttpGet::Result HttpGet::Transfer(const std::string& url, const std::string* postBody, const Limits& limits,
                                  const std::atomic<bool>* cancel, const std::function<void()>* whileWaiting) {
  HttpGetGlobalInit();
  Result result;
  result.error = HttpGetFileFault(url);
  if (!result.error.empty()) return result;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    result.error = "libcurl could not start a transfer";
    return result;
  }
  HttpTransfer transfer;
  transfer.maxBytes = limits.maxBytes;
  char curlError[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // a worker thread must not take signals for timeouts
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, postBody != nullptr ? "http,https" : "http,https,file");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, postBody != nullptr ? 0L : 1L);
  curl_slist* headers = nullptr;
  if (postBody != nullptr) {
    headers = curl_slist_append(headers, "Content-Type: application/json");
    // Without this libcurl waits up to a second for a "100 Continue" before sending a large body.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
  }
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeout.count()));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.timeout.count()));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, HttpGetWrite);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "slowshot");

  // The multi interface lets the wait for the network end every few milliseconds, so a cancel
  // (the game quitting) is seen at once rather than when libcurl next reports progress.
  CURLcode code = CURLE_OK;
  bool canceled = false;
  CURLM* multi = curl_multi_init();
  if (multi == nullptr || curl_multi_add_handle(multi, curl) != CURLM_OK) {
    code = CURLE_FAILED_INIT;
  } else {
    int running = 1;
    while (running > 0) {
      if (curl_multi_perform(multi, &running) != CURLM_OK) {
        code = CURLE_FAILED_INIT;
        break;
      }
      if (running == 0) break;
      if (cancel != nullptr && cancel->load()) {
        canceled = true;
        break;
      }
      curl_multi_poll(multi, nullptr, 0, kCancelCheckMillis, nullptr);
      if (whileWaiting != nullptr) (*whileWaiting)();
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
      if (message->msg == CURLMSG_DONE && message->easy_handle == curl) code = message->data.result;
    curl_multi_remove_handle(multi, curl);
  }
  if (multi != nullptr) curl_multi_cleanup(multi);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);

  if (canceled) {
    result.canceled = true;
    result.error = "the transfer was canceled";
  } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result.error = "the document is larger than " + std::to_string(limits.maxBytes) + " bytes";
  } else if (code == CURLE_PARTIAL_FILE) {
    result.error = "the document was cut short after " + std::to_string(transfer.body.size()) + " bytes";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    result.error = "no answer within " + std::to_string(limits.timeout.count()) + " ms";
  } else if (code != CURLE_OK) {
    result.error = curlError[0] != '\0' ? std::string(curlError) : std::string(curl_easy_strerror(code));
  } else if (result.status != 0 && (result.status < 200 || result.status > 299)) {
    result.error = "the server answered HTTP " + std::to_string(result.status);
  } else {
    result.ok = true;
    result.body = std::move(transfer.body);
  }
  return result;
}

}  // namespace game
