// The server configuration page ("Configuración del servidor"): the values
// the running server holds, read and saved through the administration
// session. Qt-free: the window binds the texts and calls Leer, Editar,
// Guardar and Cancelar.
#pragma once

#include <QString>
#include <cstdint>

namespace engine {
class TEngineSession;
}

namespace app::admin {

// The page's texts, as the edits and memos hold them.
struct TTextosConfigServidor {
  QString limiteInactividad, intervaloLimpieza, permanencia, maxSesiones;
  QString directorioTemporal;
  QString autorizadas;  // one address a line
  QString bloqueadas;
};

class TConfigServidor {
 public:
  explicit TConfigServidor(engine::TEngineSession& sesionAdmin) : sesion_(sesionAdmin) {}

  void Leer();
  TTextosConfigServidor& Textos() { return textos_; }
  bool Editando() const { return editando_; }
  void Editar() { editando_ = true; }
  void Cancelar();
  // Checks both address lists (a message names the first wrong line; the
  // question about concrete authorised addresses may be answered No), then
  // sends the values: an empty authorised list becomes "*", trailing blank
  // lines go, numbers above 65535 are 65535. False when nothing was sent (the
  // page stays in edit mode). A numeric text that is not a number raises
  // std::invalid_argument and nothing is sent.
  bool Guardar();

  static QString PreguntaDireccionesConcretas();

 private:
  engine::TEngineSession& sesion_;
  TTextosConfigServidor textos_;
  std::uint8_t indicador_ = 0;
  std::uint16_t valor_ = 0;
  bool editando_ = false;
};

}  // namespace app::admin
