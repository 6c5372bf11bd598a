// The commands of mant_bd and what they share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class TDataSession;
}

namespace mant_bd {

using Args = std::vector<std::string>;

// Exit codes: 0 done, 1 failed (for an upgrade: failed and restored), 2 usage.
inline constexpr int kOk = 0;
inline constexpr int kFallo = 1;
inline constexpr int kUso = 2;

int Uso(const std::string& mensaje);

// The first line of a file (a trailing CR dropped); false when there is
// none or it is empty.
bool PrimeraLinea(const std::string& fichero, std::string& linea);
// The table password (UTF-8): --table-password-file's, or the default.
const std::string& ClaveTablas();

// "HOST:PORT" split; false when it is not that.
bool HostPuerto(const std::string& texto, std::string& host, int& puerto);

// An administration session of a server that holds its data writes for
// its lifetime (copia_servida.cpp); raises when it cannot log in or the
// running transactions did not end within `espera_ms`.
class TRetencionServidor {
 public:
  TRetencionServidor(const std::string& host, int puerto, const std::string& usuario, const std::string& clave,
                     std::uint32_t espera_ms);
  ~TRetencionServidor();
  TRetencionServidor(const TRetencionServidor&) = delete;
  TRetencionServidor& operator=(const TRetencionServidor&) = delete;

 private:
  std::unique_ptr<engine::TDataSession> sesion_;
};

// The archive restored into a scratch folder and each table in it
// verified and read through; false with what failed.
bool ComprobarArchivo(const std::string& archivo, std::string& fallo);

int ComandoStatus(const Args& args);
int ComandoUpgrade(const Args& args);
int ComandoMantenimiento(const std::string& modo, const Args& args);
int ComandoBackup(const Args& args);
int ComandoRestore(const Args& args);
int ComandoList(const Args& args);

}  // namespace mant_bd
