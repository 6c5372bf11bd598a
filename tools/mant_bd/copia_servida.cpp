// mant_bd backup of a folder a running EngineSrv serves, and the reading
// back of every archive written: the administration session that holds the
// server's writes while the archive is written (so that it holds one
// committed state of every table), and each table of the archive restored
// into a scratch folder, verified and read through (a table of another
// password than mant_bd's is checked by the restore's checksums only).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/errors.h"
#include "engine/core/session.h"
#include "engine/files/text/codepage.h"
#include "engine/sql/datasets/engine_table.h"
#include "schema/backup/backup_file.h"
#include "tools/mant_bd/mant_bd.h"

namespace mant_bd {

namespace fs = std::filesystem;

bool HostPuerto(const std::string& texto, std::string& host, int& puerto) {
  const std::size_t dos_puntos = texto.rfind(':');
  if (dos_puntos == std::string::npos || dos_puntos == 0) return false;
  try {
    std::size_t fin = 0;
    const std::string numero = texto.substr(dos_puntos + 1);
    const long valor = std::stol(numero, &fin);
    if (fin != numero.size() || valor < 1 || valor > 65535) return false;
    puerto = static_cast<int>(valor);
  } catch (...) {
    return false;
  }
  host = texto.substr(0, dos_puntos);
  return true;
}

TRetencionServidor::TRetencionServidor(const std::string& host, int puerto, const std::string& usuario,
                                       const std::string& clave, std::uint32_t espera_ms)
    : sesion_(std::make_unique<engine::TDataSession>()) {
  sesion_->SetRemote(true);
  sesion_->RemoteHost = host;
  sesion_->RemotePort = puerto;
  sesion_->RemoteWaitTime = 60;
  sesion_->RemoteUser = engine::Utf8ToAnsi(usuario);
  sesion_->RemotePassword = engine::Utf8ToAnsi(clave);
  sesion_->Connect();
  sesion_->Login();
  sesion_->HoldRemoteCommits(espera_ms);
}

TRetencionServidor::~TRetencionServidor() {
  try {
    sesion_->ReleaseRemoteCommits();
    sesion_->Logout();
  } catch (const std::exception& e) {
    // The server lets the writes go when this session ends anyway.
    std::fprintf(stderr, "mant_bd: %s\n", e.what());
  }
}

namespace {

// A scratch folder, removed with what it holds.
class TCarpetaTemporal {
 public:
  TCarpetaTemporal() {
    std::string plantilla = (fs::temp_directory_path() / "mant_bd_comprobacion.XXXXXX").string();
    if (::mkdtemp(plantilla.data()) != nullptr) ruta_ = plantilla;
  }
  ~TCarpetaTemporal() {
    std::error_code error;
    if (!ruta_.empty()) fs::remove_all(ruta_, error);
  }
  TCarpetaTemporal(const TCarpetaTemporal&) = delete;
  TCarpetaTemporal& operator=(const TCarpetaTemporal&) = delete;
  const std::string& Ruta() const { return ruta_; }

 private:
  std::string ruta_;
};

bool EsTabla(const fs::path& fichero) {
  std::string extension = fichero.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".dat";
}

// The table verified and every record of it read; what failed, empty when
// nothing did.
std::string ComprobarTabla(const std::string& ruta) {
  try {
    engine::TEngineTable tabla;
    tabla.SetTableName(ruta);
    if (!tabla.VerifyTable()) return "verify finds it damaged";
    tabla.SetReadOnly(true);
    tabla.Open();
    for (tabla.First(); !tabla.Eof(); tabla.Next()) {
      for (int i = 0; i < tabla.FieldCount(); ++i) (void)tabla.Fields(i).AsString();
    }
    tabla.Close();
  } catch (const engine::EEngineError& e) {
    // A table of another password than mant_bd's (--table-password-file)
    // cannot be read here; its bytes were checked against the archive's
    // checksums by the restore.
    if (e.ErrorCode() == engine::ENGINE_NOTSUFFTABLERIGHTS) return {};
    return e.what();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace

bool ComprobarArchivo(const std::string& archivo, std::string& fallo) {
  TCarpetaTemporal carpeta;
  if (carpeta.Ruta().empty()) {
    fallo = "no scratch folder to read it back into";
    return false;
  }
  schema::backup::TBackupFile lectura;
  if (!lectura.Restore(archivo, carpeta.Ruta())) {
    fallo = "it does not restore (error " + std::to_string(lectura.ErrorCode()) + ")";
    return false;
  }
  for (const auto& entrada : fs::directory_iterator(carpeta.Ruta())) {
    if (!entrada.is_regular_file() || !EsTabla(entrada.path())) continue;
    const std::string error = ComprobarTabla(entrada.path().string());
    if (!error.empty()) {
      fallo = entrada.path().filename().string() + ": " + error;
      return false;
    }
  }
  return true;
}

}  // namespace mant_bd
