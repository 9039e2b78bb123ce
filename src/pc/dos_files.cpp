// DOS file services for the maze files: open, read, create, write, close.
//
// One table of handles serves both sides. A file opened for reading is the host file the name
// finds in the maze folders. A created file is a temporary file in the save folder until its
// close: then it is flushed to the disk and renamed over its name in one step, so that the name
// holds either the old file or the whole new one, never part of it.
#include "pc/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>

#include "pc/dos_names.h"

namespace pc {
namespace {

constexpr int kFirstHandle = 5;  // 0..4 are the standard devices
constexpr int kHandles = 8;
constexpr int kTemporaryNameTries = 100;

// A handle of a replayed run stands for no host file: it has no descriptor.
constexpr int kReplayedFile = 1 << 30;

struct OpenFile {
  int fd = -1;
  bool created = false;
  bool failed = false;      // a write went wrong: the close gives the file up
  std::string temporary;    // created: the file being written
  std::string target;       // created: the path it takes at the close
  std::string name;         // the name the game gave
  std::vector<uint8_t> bytes;  // read: what the game has read so far (or, replayed, all it may)
  size_t position = 0;         // replayed read: the next byte
  bool replayedSaves = false;  // replayed create: the recorded save went through
};

std::vector<std::string> mazeFolders = {"."};
std::string saveFolder;
bool makeSaveFolder = false;
SavedFileListener savedFileListener = nullptr;
DiskListener* diskListener = nullptr;
DiskReplay* diskReplay = nullptr;
std::array<OpenFile, kHandles> openFiles;
unsigned temporaryCount = 0;

void tell(DiskAnswer::Kind kind, const std::string& name, bool yes,
          std::vector<uint8_t> bytes = {}) {
  if (diskListener != nullptr) diskListener->answered({kind, name, yes, std::move(bytes)});
}

// The recorded answer of a replayed run (a missing one is a no), passed on to a listener as
// if the disk had given it, so that a replayed run is recorded whole.
DiskAnswer replayed(DiskAnswer::Kind kind, const char* name) {
  DiskAnswer answer;
  if (!diskReplay->next(kind, answer)) answer = DiskAnswer{kind, name, false, {}};
  if (diskListener != nullptr && kind != DiskAnswer::Kind::Load) diskListener->answered(answer);
  return answer;
}

OpenFile* slotOf(int handle) {
  const int i = handle - kFirstHandle;
  if (i < 0 || i >= kHandles || openFiles[i].fd < 0) return nullptr;
  return &openFiles[i];
}

int freeSlot() {
  int slot = 0;
  while (slot < kHandles && openFiles[slot].fd >= 0) ++slot;
  return slot == kHandles ? -1 : slot;
}

bool isFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes the folder and any missing folder above it, readable by the user alone (as the XDG
// base directories ask for folders they make).
bool makeFolders(const std::string& folder) {
  std::filesystem::path sofar;
  for (const std::filesystem::path& part : std::filesystem::path(folder)) {
    sofar /= part;
    if (part.empty() || part == "/") continue;
    if (mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return isFolder(folder);
}

// The path a file created by `name` takes: the entry the name stands for when there is one
// (a file or a link, replaced as it is), otherwise the name as typed. Empty when the entry is
// something that must not be replaced (a folder, a device).
std::string createdPath(const char* name) {
  const std::string entry = findEntryInFolder(saveFolder, name);
  const std::string path = saveFolder + "/" + (entry.empty() ? std::string(name) : entry);
  if (entry.empty()) return path;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return path;  // gone since: created afresh
  return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode) ? path : std::string();
}

// A fresh temporary file beside `target`, named after it, or -1.
int openTemporary(const std::string& target, std::string& temporary) {
  const std::filesystem::path path(target);
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    std::string name(".");
    name += path.filename().string();
    name += ".saving-";
    name += std::to_string(getpid());
    name += '-';
    name += std::to_string(temporaryCount++);
    temporary = (path.parent_path() / name).string();
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void syncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // the rename is durable once the folder is; a file system may not support it
  close(fd);
}

// Finishes a created file: flushed, closed and renamed into place, or removed.
int finishCreated(OpenFile& file) {
  bool ok = !file.failed && fsync(file.fd) == 0;
  if (close(file.fd) != 0) ok = false;
  file.fd = -1;
  if (ok && rename(file.temporary.c_str(), file.target.c_str()) != 0) ok = false;
  if (!ok) {
    unlink(file.temporary.c_str());
    return -1;
  }
  syncFolder(saveFolder);
  if (savedFileListener != nullptr)
    savedFileListener(saveFolder, std::filesystem::path(file.target).filename().string());
  return 0;
}

}  // namespace

void setMazeFolders(const std::vector<std::string>& folders) { mazeFolders = folders; }

void setSaveFolder(const std::string& folder, bool makeIfMissing) {
  saveFolder = folder;
  makeSaveFolder = makeIfMissing;
}

void setSavedFileListener(SavedFileListener listener) { savedFileListener = listener; }

void setDiskListener(DiskListener* listener) { diskListener = listener; }

void setDiskReplay(DiskReplay* replay) { diskReplay = replay; }

int dosOpenForReading(const char* name) {
  if (!isPlainFileName(name)) return -1;
  const int slot = freeSlot();
  if (slot < 0) return -1;  // too many open files
  if (diskReplay != nullptr) {
    DiskAnswer answer = replayed(DiskAnswer::Kind::Load, name);
    if (!answer.yes) {
      tell(DiskAnswer::Kind::Load, name, false);
      return -1;
    }
    openFiles[slot] = OpenFile{kReplayedFile, false, false, {}, {}, name, std::move(answer.bytes)};
    return kFirstHandle + slot;
  }
  for (const std::string& folder : mazeFolders) {
    const std::string file = findFileInFolder(folder, name);
    if (file.empty()) continue;
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // changed under our feet
      close(fd);
      continue;
    }
    openFiles[slot] = OpenFile{fd, false, false, {}, {}, name, {}};
    return kFirstHandle + slot;
  }
  tell(DiskAnswer::Kind::Load, name, false);
  return -1;
}

int dosRead(int handle, void* buffer, uint16_t count) {
  OpenFile* file = slotOf(handle);
  if (file == nullptr || file->created) return -1;
  auto* out = static_cast<char*>(buffer);
  if (file->fd == kReplayedFile) {
    const size_t n = std::min<size_t>(count, file->bytes.size() - file->position);
    std::copy_n(file->bytes.begin() + static_cast<std::ptrdiff_t>(file->position), n, out);
    file->position += n;
    return static_cast<int>(n);
  }
  int done = 0;
  while (done < count) {
    const ssize_t n = read(file->fd, out + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return done > 0 ? done : -1;
    if (n == 0) break;
    done += static_cast<int>(n);
  }
  if (done > 0) file->bytes.insert(file->bytes.end(), out, out + done);
  return done;
}

namespace {

int saveFolderHas(const char* name) {
  if (saveFolder.empty()) return 0;
  const std::string entry = findEntryInFolder(saveFolder, name);
  if (entry.empty()) return 0;
  struct stat st;
  if (lstat((saveFolder + "/" + entry).c_str(), &st) != 0) return 0;
  return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode) ? 1 : 0;
}

int create(const char* name) {
  if (saveFolder.empty()) return -1;
  if (!isFolder(saveFolder) && !(makeSaveFolder && makeFolders(saveFolder))) return -1;
  OpenFile file;
  file.created = true;
  file.name = name;
  file.target = createdPath(name);
  if (file.target.empty()) return -1;
  file.fd = openTemporary(file.target, file.temporary);
  if (file.fd < 0) return -1;
  const int slot = freeSlot();
  openFiles[slot] = file;
  return kFirstHandle + slot;
}

}  // namespace

int dosSaveFolderHas(const char* name) {
  if (!isPlainFileName(name)) return 0;
  if (diskReplay != nullptr) return replayed(DiskAnswer::Kind::Has, name).yes ? 1 : 0;
  const int has = saveFolderHas(name);
  tell(DiskAnswer::Kind::Has, name, has == 1);
  return has;
}

int dosCreate(const char* name) {
  if (!isDosCreateName(name)) return -1;
  const int slot = freeSlot();
  if (slot < 0) return -1;
  if (diskReplay != nullptr) {
    // A replayed save writes nothing; its close gives the recorded outcome.
    OpenFile file;
    file.fd = kReplayedFile;
    file.created = true;
    file.name = name;
    file.replayedSaves = replayed(DiskAnswer::Kind::Save, name).yes;
    openFiles[slot] = file;
    return kFirstHandle + slot;
  }
  const int handle = create(name);
  if (handle < 0) tell(DiskAnswer::Kind::Save, name, false);
  return handle;
}

int dosWrite(int handle, const void* buffer, uint16_t count) {
  OpenFile* file = slotOf(handle);
  if (file == nullptr || !file->created || file->failed) return -1;
  if (file->fd == kReplayedFile) return count;
  const auto* in = static_cast<const char*>(buffer);
  int done = 0;
  while (done < count) {
    const ssize_t n = write(file->fd, in + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      file->failed = true;
      return -1;
    }
    done += static_cast<int>(n);
  }
  return done;
}

int dosClose(int handle) {
  OpenFile* file = slotOf(handle);
  if (file == nullptr) return -1;
  int result = 0;
  if (file->fd == kReplayedFile) {
    result = !file->created || file->replayedSaves ? 0 : -1;
  } else if (file->created) {
    result = finishCreated(*file);
    tell(DiskAnswer::Kind::Save, file->name, result == 0);
  } else {
    close(file->fd);
  }
  if (!file->created)
    tell(DiskAnswer::Kind::Load, file->name, true, std::move(file->bytes));
  *file = OpenFile{};
  return result;
}

void resetDosFiles() {
  for (OpenFile& file : openFiles) {
    if (file.fd >= 0 && file.fd != kReplayedFile) {
      close(file.fd);
      if (file.created) unlink(file.temporary.c_str());
    }
    file = OpenFile{};
  }
}

}  // namespace pc
