/*
 * Shows the programs' messages and questions and builds their fixed texts. MostrarMensaje and
 * MostrarPregunta both go through Dialogo, which either opens a QMessageBox or passes the dialog
 * to the innermost TRespuestasSimuladas; both paths give back a button index. The standard
 * questions are built on MostrarPregunta, where index 0 alone means yes. The answerers chain
 * through anterior_, so they must be destroyed in reverse order of creation.
 */
#include "common/mensajes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace common {

// Declared here, outside the unnamed namespace, because Dialogo calls it before its definition and
// the class's friend declaration names the function in common.
int ResponderDialogo(const TDialogoMostrado& d);

namespace {

// The innermost answerer alive, not owned; null when real windows open.
TRespuestasSimuladas* g_simuladas = nullptr;

// The separator goes right before the question: a double line break leaves an empty line above it,
// a single one just starts a new line. ACCIDENTES gives "... pero no Editar o Modificar", an empty
// line, then "¿Desea continuar?".
QString PasaHisto(QStringView datos, QStringView restriccion, QStringView separador) {
  return QStringLiteral("Se dispone a pasar los datos de ") + datos.toString() +
         QStringLiteral(" al Histórico, una vez efectuada la operación sólo se podrá consultar pero no ") + restriccion.toString() +
         separador.toString() + QStringLiteral("¿Desea continuar?");
}

// The caller gives the whole second line, since its wording differs: some texts say the records
// can still be printed, the EPI one that they cannot be modified.
QString PasaHistoTresLineas(QStringView datos, QStringView segunda) {
  return QStringLiteral("Se dispone a pasar los datos de ") + datos.toString() + QStringLiteral(" al Histórico,\n") + segunda.toString() +
         QStringLiteral("\n¿Desea continuar?");
}

QMessageBox::Icon Icono(TipoMensaje tipo) {
  switch (tipo) {
    case TipoMensaje::Error: return QMessageBox::Critical;
    case TipoMensaje::Informacion: return QMessageBox::Information;
    case TipoMensaje::Atencion: return QMessageBox::Warning;
    case TipoMensaje::Confirmacion: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// Shows the dialog (or hands it to the installed answerer); the index of the
// button chosen, or -1 when the window was closed otherwise.
int Dialogo(const QString& titulo, const QString& texto, TipoMensaje tipo, const QStringList& botones,
            int botonDefecto) {
  // The caption is settled before the paths split, so an answerer sees the same title a user
  // would.
  TDialogoMostrado d{titulo.isEmpty() ? TituloTipo(tipo) : titulo, texto, tipo, botones, botonDefecto};
  int elegido = -1;
  if (g_simuladas) {
    elegido = ResponderDialogo(d);
  } else {
    // Over the window the user is in (an editor's messages over the
    // editor), so the box stays with it and in front of it.
    QWidget* sobre = QApplication::activeModalWidget();
    if (sobre == nullptr) sobre = QApplication::activeWindow();
    QMessageBox box(Icono(tipo), d.titulo, texto, QMessageBox::NoButton, sobre);
    std::vector<QPushButton*> creados;
    for (qsizetype i = 0; i < botones.size(); ++i) {
      // The ampersand makes the first letter the keyboard shortcut: "Sí" becomes "&Sí", reached
      // with Alt+S.
      const QString conAtajo = u'&' + botones[i];
      creados.push_back(box.addButton(conAtajo, i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    }
    // Needs a non-empty button list and an index inside it: TextosBotones gives at least one
    // caption, and the callers pass 1 only when there is a second.
    box.setDefaultButton(creados[static_cast<std::size_t>(botonDefecto)]);
    // Escape or the close box counts as the last button: "No" in a Sí/No question, the lone
    // "Aceptar" in a message.
    box.setEscapeButton(creados.back());
    box.exec();
    // The index is found by comparing pointers, since exec() does not return a button's position
    // when the buttons are custom ones.
    for (std::size_t i = 0; i < creados.size(); ++i)
      if (box.clickedButton() == creados[i]) elegido = static_cast<int>(i);
  }
  // An answerer may return any number: with two buttons 0 and 1 pass, while 2 or -5 become -1,
  // which MostrarPregunta reads as no.
  return elegido >= 0 && elegido < botones.size() ? elegido : -1;
}

}  // namespace

// Needs an installed answerer, which Dialogo has checked; as a friend it reaches the private
// Responder_.
int ResponderDialogo(const TDialogoMostrado& d) { return g_simuladas->Responder_(d); }

QString TituloTipo(TipoMensaje tipo) {
  switch (tipo) {
    case TipoMensaje::Error: return QStringLiteral("Error");
    case TipoMensaje::Informacion: return QStringLiteral("Información");
    case TipoMensaje::Atencion: return QStringLiteral("Atención");
    case TipoMensaje::Confirmacion: return QStringLiteral("Confirmación");
  }
  return QString();
}

QStringList TextosBotones(BotonesPregunta botones) {
  switch (botones) {
    case BotonesPregunta::SiNo: return {QStringLiteral("Sí"), QStringLiteral("No")};
    case BotonesPregunta::AceptarCancelar: return {QStringLiteral("Aceptar"), QStringLiteral("Cancelar")};
    case BotonesPregunta::Aceptar: return {QStringLiteral("Aceptar")};
  }
  // Keeps the list non-empty for a value outside the enumeration, as Dialogo takes its last
  // button.
  return {QStringLiteral("Aceptar")};
}

void MostrarMensaje(const QString& titulo, const QString& texto, TipoMensaje tipo) {
  Dialogo(titulo, texto, tipo, TextosBotones(BotonesPregunta::Aceptar), 0);
}

bool MostrarPregunta(const QString& titulo, const QString& pregunta, bool defectoNo, BotonesPregunta botones,
                     TipoMensaje tipo) {
  const QStringList textos = TextosBotones(botones);
  // A set with a single button has no index 1, so defectoNo is ignored there and the default stays
  // 0.
  const int defecto = defectoNo && textos.size() > 1 ? 1 : 0;
  return Dialogo(titulo, pregunta, tipo, textos, defecto) == 0;
}

// The answerer in force is saved in anterior_ before the body replaces it, so the destructor can
// put it back.
TRespuestasSimuladas::TRespuestasSimuladas(Responder responder)
    : responder_(std::move(responder)), anterior_(g_simuladas) {
  g_simuladas = this;
}

TRespuestasSimuladas::~TRespuestasSimuladas() { g_simuladas = anterior_; }

// Added after the answers still waiting, so calls follow one another: {1} and then {0, 1} answer
// 1, 0, 1.
void TRespuestasSimuladas::EnCola(std::vector<int> respuestas) {
  cola_.insert(cola_.end(), respuestas.begin(), respuestas.end());
}

// Records the dialog first, so Mostrados() already includes it when the responder runs. Each
// dialog uses up one queued answer: with {1} queued, the first gets 1 and the next goes to the
// responder or the default button. An outer answerer's queue is not consulted.
int TRespuestasSimuladas::Responder_(const TDialogoMostrado& d) {
  mostrados_.push_back(d);
  if (!cola_.empty()) {
    const int r = cola_.front();
    cola_.erase(cola_.begin());
    return r;
  }
  return responder_ ? responder_(d) : d.botonDefecto;
}

// The default is No, so pressing Enter at once does not confirm the cancellation.
bool ConfirmarCancelacion() {
  return MostrarPregunta(QStringLiteral("Cancelar modificaciones"),
                         QStringLiteral("¿Desea CANCELAR las modificaciones efectuadas en este registro?"), true,
                         BotonesPregunta::SiNo, TipoMensaje::Confirmacion);
}

bool ConfirmarBorrado(const QString& texto) {
  QString pregunta = QStringLiteral("¿Desea ELIMINAR este registro?");
  if (!texto.isEmpty()) pregunta += QStringLiteral("\n\n\"") + texto + u'"';
  return MostrarPregunta(QStringLiteral("Eliminar registro"), pregunta, true, BotonesPregunta::SiNo,
                         TipoMensaje::Confirmacion);
}

QString MensajeSinDerechos(const QString& usuario) {
  return QStringLiteral("Operación no permitida a ") + usuario +
         QStringLiteral("\nNo tiene suficientes derechos, Pongase en contacto con su Administrador");
}

QString MensajeBorrarMatricula() {
  return QStringLiteral(
      "Se van a eliminar la Matricula, Mantenimientos, Averias, Ruedas, Datos Técnicos, Combustible, Controles "
      "Datos de Revisiones periódicas y Equipos.\n¿Desea continuar?");
}

QString MensajeBorrarConductor() {
  return QStringLiteral(
      "Si borra este Conductor, perderá información asociada a los Equipos de Protección Individual (EPI), "
      "Permisos de Conducir, Tarjeta de Conductor, etc. ¿Realmente desea continuar?");
}

QString MensajeBorrarTipoCombus() {
  return QStringLiteral(
      "Si borra este Tipo de Combustible, perderá información asociada a los datos de Rutas, Consumos de "
      "Combustible Stock de Combustible, etc., ¿Realmente desea continuar?");
}

QString MensajeRetornaHisto() {
  return QStringLiteral("Se dispone a pasar los datos a la Base de Datos de origen, ¿Desea continuar?");
}

QString MensajeImportarExcelCombus() {
  return QStringLiteral(
      "Se dispone a Importar una tabla Excel de combustible.\nAsegurese de importar la tabla correcta.\nUna tabla "
      "Excel duplicada puede alterar la información\nalmacenada en la base de datos y no es facil de "
      "reparar,\n\n¿Desea continuar?");
}

QString MensajeNoHayRegistros() { return QStringLiteral("No hay registros disponibles en esta base de datos"); }

QString MensajePasaHistoAccidentes() { return PasaHisto(QStringLiteral("ACCIDENTES"), QStringLiteral("Editar o Modificar"), QStringLiteral("\n\n")); }
QString MensajePasaHistoAverias() { return PasaHisto(QStringLiteral("AVERÍAS CERRADAS"), QStringLiteral("Modificar"), QStringLiteral("\n")); }
QString MensajePasaHistoCombus() { return PasaHisto(QStringLiteral("COMBUSTIBLE"), QStringLiteral("Modificar"), QStringLiteral("\n")); }
QString MensajePasaHistoEntradaRep() { return PasaHisto(QStringLiteral("ENTRADAS DE REPUESTOS"), QStringLiteral("Modificar"), QStringLiteral("\n\n")); }
QString MensajePasaHistoHoras() { return PasaHisto(QStringLiteral("HORAS"), QStringLiteral("Modificar"), QStringLiteral("\n\n")); }
QString MensajePasaHistoKm() { return PasaHisto(QStringLiteral("KILOMETROS"), QStringLiteral("Modificar"), QStringLiteral("\n\n")); }
QString MensajePasaHistoMantto() { return PasaHisto(QStringLiteral("MANTENIMIENTO"), QStringLiteral("Modificar"), QStringLiteral("\n\n")); }
QString MensajePasaHistoMultas() { return PasaHisto(QStringLiteral("MULTAS"), QStringLiteral("Modificar"), QStringLiteral("\n\n")); }
QString MensajePasaHistoRuedas() { return PasaHisto(QStringLiteral("RUEDAS"), QStringLiteral("Editar o Modificar"), QStringLiteral("\n")); }
QString MensajePasaHistoRutas() { return PasaHisto(QStringLiteral("RUTAS"), QStringLiteral("Modificar"), QStringLiteral("\n\n")); }
QString MensajePasaHistoSalidaRep() { return PasaHisto(QStringLiteral("SALIDAS DE REPUESTOS"), QStringLiteral("Modificar"), QStringLiteral("\n\n")); }
QString MensajePasaHistoTrabajosEqui() { return PasaHisto(QStringLiteral("TRABAJOS DE EQUIPOS"), QStringLiteral("Modificar"), QStringLiteral("\n")); }

QString MensajePasaHistoDevoluciones() {
  return PasaHistoTresLineas(QStringLiteral("DEVOLUCIONES DE REPUESTOS"),
                             QStringLiteral("una vez efectuada la operación sólo se podrá consultar e imprimir."));
}
QString MensajePasaHistoOtrasDevo() {
  return PasaHistoTresLineas(QStringLiteral("OTRAS DEVOLUCIONES DE REPUESTOS"),
                             QStringLiteral("una vez efectuada la operación sólo se podrá consultar e imprimir."));
}
QString MensajePasaHistoPedidos() {
  return PasaHistoTresLineas(QStringLiteral("PEDIDOS DE REPUESTOS"),
                             QStringLiteral("una vez efectuada la operación sólo se podrá consultar e imprimir."));
}
QString MensajePasaHistoEpi() {
  return PasaHistoTresLineas(QStringLiteral("EQUIPOS DE PROTECCION INDIVIDUAL"),
                             QStringLiteral("una vez efectuada la operación sólo se podrá consultar pero no Modificar."));
}

// A negative count is also treated as no records. The empty caption makes Dialogo use
// "Información".
bool HayRegistros(long long filas) {
  if (filas > 0) return true;
  MostrarMensaje(QString(), MensajeNoHayRegistros(), TipoMensaje::Informacion);
  return false;
}

}  // namespace common
