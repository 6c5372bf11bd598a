// Message and question dialogs of both programs, with Spanish captions, and
// the fixed texts that several screens show.
//
// Tests (and any run that must not block) install a TRespuestasSimuladas: while
// it lives, no window opens; every dialog is recorded and answered by it.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace common {

enum class TipoMensaje { Error = 0, Informacion = 1, Atencion = 2, Confirmacion = 3 };
enum class BotonesPregunta { SiNo = 0, AceptarCancelar = 1, Aceptar = 2 };

// Title used when a dialog is given an empty caption:
// "Error", "Información", "Atención", "Confirmación".
QString TituloTipo(TipoMensaje tipo);
// Captions of a button set: {"Sí","No"}, {"Aceptar","Cancelar"}, {"Aceptar"}.
QStringList TextosBotones(BotonesPregunta botones);

// Modal message with a single "Aceptar" button.
void MostrarMensaje(const QString& titulo, const QString& texto, TipoMensaje tipo);
// Modal question. True only when the first button ("Sí", or "Aceptar") closes
// it; closing the window by other means counts as the last button. With
// defectoNo the second button is the default one.
bool MostrarPregunta(const QString& titulo, const QString& pregunta, bool defectoNo,
                     BotonesPregunta botones, TipoMensaje tipo);

// What a dialog showed, as a replacement answerer sees it.
struct TDialogoMostrado {
  QString titulo;        // the caption shown (the kind's title when none given)
  QString texto;
  TipoMensaje tipo;
  QStringList botones;   // captions, first button first
  int botonDefecto = 0;  // index into botones
};

// Installs an answerer for its lifetime (nested ones stack). The answer is the
// index of the button chosen; an index outside the buttons counts as closing
// the window. Without a function the default button is chosen.
class TRespuestasSimuladas {
 public:
  using Responder = std::function<int(const TDialogoMostrado&)>;
  explicit TRespuestasSimuladas(Responder responder = {});
  ~TRespuestasSimuladas();
  TRespuestasSimuladas(const TRespuestasSimuladas&) = delete;
  TRespuestasSimuladas& operator=(const TRespuestasSimuladas&) = delete;

  // Answers, in order, for the next dialogs; when used up, the responder (or
  // the default button) answers.
  void EnCola(std::vector<int> respuestas);

  const std::vector<TDialogoMostrado>& Mostrados() const { return mostrados_; }

 private:
  friend int ResponderDialogo(const TDialogoMostrado&);
  int Responder_(const TDialogoMostrado& d);

  Responder responder_;
  std::vector<int> cola_;
  std::vector<TDialogoMostrado> mostrados_;
  TRespuestasSimuladas* anterior_;
};

// ---- Standard questions --------------------------------------------------
// "¿Desea CANCELAR las modificaciones efectuadas en este registro?"
// (caption "Cancelar modificaciones", default No); true on Sí.
bool ConfirmarCancelacion();
// "¿Desea ELIMINAR este registro?", with the text after an empty line in
// double quotes when given (caption "Eliminar registro", default No); true on Sí.
bool ConfirmarBorrado(const QString& texto = QString());

// ---- Fixed texts --------------------------------------------------------
QString MensajeSinDerechos(const QString& usuario);
QString MensajeBorrarMatricula();
QString MensajeBorrarConductor();
QString MensajeBorrarTipoCombus();
QString MensajeRetornaHisto();
QString MensajeImportarExcelCombus();
QString MensajeNoHayRegistros();  // "No hay registros disponibles en esta base de datos"
QString MensajePasaHistoAccidentes();
QString MensajePasaHistoAverias();
QString MensajePasaHistoCombus();
QString MensajePasaHistoDevoluciones();
QString MensajePasaHistoEntradaRep();
QString MensajePasaHistoEpi();
QString MensajePasaHistoHoras();
QString MensajePasaHistoKm();
QString MensajePasaHistoMantto();
QString MensajePasaHistoMultas();
QString MensajePasaHistoOtrasDevo();
QString MensajePasaHistoPedidos();
QString MensajePasaHistoRuedas();
QString MensajePasaHistoRutas();
QString MensajePasaHistoSalidaRep();
QString MensajePasaHistoTrabajosEqui();

// Shows MensajeNoHayRegistros() and returns false when `filas` is 0.
bool HayRegistros(long long filas);

}  // namespace common
