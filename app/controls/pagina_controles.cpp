/*
 * Keeps the controls page of one vehicle or machine: its filter, its order, the rows loaded and
 * the checks before an action. Mostrar sets the master and restores filter and order from the ini
 * section of the side; changes to either are written back there and end in Refrescar, which
 * rebuilds filas_ from the database. The total and the checks on rows work on filas_, so they
 * reflect the last refresh.
 */
#include "app/controls/pagina_controles.h"

#include "app/calc/calc_datos.h"
#include "app/controls/avisos_controles.h"
#include "app/controls/historico_controles.h"
#include "common/controles_fecha.h"
#include "common/util_sistema.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;

namespace {

// An invalid date becomes an empty string, which QDate::fromString turns back into an invalid
// date, so an open filter limit survives being saved and reloaded.
QString TextoFecha(const QDate& d) { return d.isValid() ? d.toString("dd/MM/yyyy") : QString(); }

// Hands back the condition it was given, so that checks can be chained with &&: the first refusal
// shows its message and the later ones are not evaluated.
bool Aviso(bool permitido, const QString& texto, const QString& titulo = QStringLiteral("Atención"),
           common::TipoMensaje tipo = common::TipoMensaje::Atencion) {
  if (!permitido) common::MostrarMensaje(titulo, texto, tipo);
  return permitido;
}

}  // namespace

// An empty result means that the column does not sort.
QString IndiceColumnaControles(const QString& campo) {
  if (campo == "S_EMPRE_SERV") return "Orden_EmpreServ";
  if (campo == "S_TIPO_CONTROL") return "Orden_Control";
  if (campo == "RENOVACION") return "Orden_Renov";
  if (campo == "CADUCIDAD") return "Orden_Caduca";
  return {};
}

TPaginaControles::TPaginaControles(const calc::CalcContext& ctx, QString rutaIni)
    : TPaginaControles(LadoVehiculos(), ctx, std::move(rutaIni)) {}

TPaginaControles::TPaginaControles(const TLadoControles& lado, const calc::CalcContext& ctx, QString rutaIni)
    : lado_(lado), ctx_(ctx), ini_(std::move(rutaIni)) {}

// Builds the Where clause that goes between the table name and the order. A key or type of 0 or
// less and an invalid date set no limit, and both date limits are inclusive. The vehicles' clause
// comes from CondicionHistoControles.
std::string CondicionControlesLado(const TLadoControles& lado, int maestro, int tipo, const QDate& desde,
                                   const QDate& hasta) {
  if (!lado.Equipos) return CondicionHistoControles(maestro, tipo, desde, hasta);
  std::string donde;
  // The first condition gets " Where " and later ones " and ", so some may be left out: machine 7
  // with type 0 and just a start date gives the key condition and Renovacion >=, and with no
  // limits the clause is empty.
  const auto anadir = [&](const std::string& c) { donde += (donde.empty() ? " Where " : " and ") + c; };
  if (maestro > 0) anadir(std::string(lado.CMaestro) + " = " + std::to_string(maestro));
  if (tipo > 0) anadir(std::string(lado.CTipo) + " = " + std::to_string(tipo));
  if (desde.isValid()) anadir("Renovacion >= '" + common::FechaSql(desde).toStdString() + "'");
  if (hasta.isValid()) anadir("Renovacion <= '" + common::FechaSql(hasta).toStdString() + "'");
  return donde;
}

void TPaginaControles::Mostrar(int vehiculo) {
  vehiculo_ = vehiculo;
  const platform::TIniFile ini(ini_);
  // The current indice_ is the default, so a section without a stored order keeps the one in use.
  indice_ = ini.ReadString(QString(lado_.Seccion), lado_.ClaveIndice, indice_);
  Tipo = ini.ReadInteger(QString(lado_.Seccion), "Control", 0);
  Desde = QDate::fromString(ini.ReadString(QString(lado_.Seccion), "FechaDel", QString()), "dd/MM/yyyy");
  Hasta = QDate::fromString(ini.ReadString(QString(lado_.Seccion), "FechaAl", QString()), "dd/MM/yyyy");
  Refrescar();
}

// Clearing comes before the test of the master, so a page without a vehicle or machine shows an
// empty list and not the rows of the previous one.
void TPaginaControles::Refrescar() {
  filas_.clear();
  if (vehiculo_ <= 0) return;
  const std::string s_tipo = lado_.CSTipo;
  // The order when the stored index name matches none of those below, for instance an empty one.
  // The names come from the ini file, so they are compared with fixed texts and are not put into
  // the SQL.
  std::string orden = " Order By Codigo";
  if (indice_ == "Orden_EmpreServ") orden = " Order By S_Empre_Serv, " + s_tipo + ", Renovacion";
  if (indice_ == "Orden_Control") orden = " Order By " + s_tipo + ", Renovacion";
  if (indice_ == "Orden_Caduca") orden = " Order By Caducidad";
  if (indice_ == "Orden_Renov") orden = " Order By Renovacion";
  if (lado_.Equipos) {
    // The machines' indexes: Orden_Empre begins with the machine's company.
    if (indice_ == "Orden_Empre") orden = " Order By S_Empre_Equi, Matri_Equi, S_Control, Renovacion";
    if (indice_ == "Orden_Fecha") orden = " Order By Renovacion";
    if (indice_ == "Orden_Caducidad") orden = " Order By Caducidad";
  }
  TConsulta q(ctx_, TBase::Principal,
              {std::string("Select * Into Memory DbControles from ") + lado_.Datos +
               CondicionControlesLado(lado_, vehiculo_, Tipo, Desde, Hasta) + orden});
  engine::TEngineQuery& r = q.Abrir();
  for (r.First(); !r.Eof(); r.Next()) {
    TFilaControl f;
    const auto txt = [&](const char* c) { return calc::Texto(r.FieldByName(c)); };
    const auto num = [&](const char* c) { return calc::Numero(r.FieldByName(c)); };
    f.Codigo = calc::Entero(r.FieldByName("CODIGO"));
    // The type's key and name are read through the side's column names; the other columns have the
    // same name in both tables.
    f.Tipo = calc::Entero(r.FieldByName(lado_.CTipo));
    f.HayNotas = txt("HAY_NOTAS");
    f.EmpreServ = txt("S_EMPRE_SERV");
    f.STipo = txt(lado_.CSTipo);
    f.DiasFaltan = txt("DIAS_FALTAN");
    f.Observaciones = txt("OBSERVACIONES");
    f.Anverso = txt("ANVERSO");
    f.Reverso = txt("REVERSO");
    f.Renovacion = calc::Fecha(r.FieldByName("RENOVACION"));
    f.Caducidad = calc::Fecha(r.FieldByName("CADUCIDAD"));
    f.Importe = num("IMPORTE");
    f.Emisiones = num("CONTROL_EMISIONES");
    f.Descuento = num("DESCUENTO");
    f.Base = num("BASE_IMPONIBLE");
    f.PorcentajeImpuesto = num("I_TIPO_IMPUESTO");
    f.Impuestos = num("IMPUESTOS");
    f.TasaTrafico = num("TASA_TRAFICO");
    f.Consorcio = num("CONSORCIO");
    f.Total = num("TOTAL");
    filas_.push_back(f);
  }
}

// The filter is written out before the refresh, so the next Mostrar restores what was last
// applied.
void TPaginaControles::Filtrar() {
  platform::TIniFile ini(ini_);
  ini.WriteInteger(QString(lado_.Seccion), "Control", Tipo);
  ini.WriteString(QString(lado_.Seccion), "FechaDel", TextoFecha(Desde));
  ini.WriteString(QString(lado_.Seccion), "FechaAl", TextoFecha(Hasta));
  ini.UpdateFile();
  Refrescar();
}

// Goes through Filtrar so that the stored filter is emptied too; resetting just the fields would
// bring the old one back at the next Mostrar.
void TPaginaControles::QuitarFiltro() {
  Tipo = 0;
  Desde = Hasta = QDate();
  Filtrar();
}

void TPaginaControles::ClicTitulo(const QString& campo) {
  QString indice = IndiceColumnaControles(campo);
  // The machines use other names for three of the indexes, and these are the ones Refrescar looks
  // for on their side. Orden_Control is the same for both.
  if (lado_.Equipos) {
    if (indice == "Orden_EmpreServ") indice = "Orden_Empre";
    if (indice == "Orden_Renov") indice = "Orden_Fecha";
    if (indice == "Orden_Caduca") indice = "Orden_Caducidad";
  }
  // A click on a column that does not sort keeps the present order, though it is still saved and
  // the list reloaded.
  if (!indice.isEmpty()) indice_ = indice;
  platform::TIniFile ini(ini_);
  ini.WriteString(QString(lado_.Seccion), lado_.ClaveIndice, indice_);
  ini.UpdateFile();
  Refrescar();
}

QString TPaginaControles::Info() const { return lado_.Info(ctx_, vehiculo_); }

// Sums the loaded rows, so the filter in force limits the total. The trailing blanks, two for
// machines and one for vehicles, follow the amount only when there are rows.
QString TPaginaControles::Total() const {
  double total = 0;
  for (const TFilaControl& f : filas_) total += f.Total;
  const QString blancos = lado_.Equipos ? QStringLiteral("  ") : QStringLiteral(" ");
  return "Importe Total: " + (filas_.empty() ? QStringLiteral("0,00") : common::FormatearImporte(total) + blancos);
}

QString HintFiltroControles(const calc::CalcContext& ctx, int tipo, const QDate& desde, const QDate& hasta) {
  return HintFiltroControles(LadoVehiculos(), ctx, tipo, desde, hasta);
}

QString HintFiltroControles(const TLadoControles& lado, const calc::CalcContext& ctx, int tipo, const QDate& desde,
                            const QDate& hasta) {
  // No filter gives an empty hint, without even the heading.
  if (tipo <= 0 && !desde.isValid() && !hasta.isValid()) return {};
  QString hint = "Filtro aplicado:";
  if (tipo > 0) {
    TConsulta q(ctx, TBase::Principal, {std::string("Select Control Into Memory DbC from ") + lado.Tipos, "Where Codigo = :c"});
    q.Param("c").SetAsInteger(tipo);
    // A type that is no longer in the types table leaves the name blank, but the line stays, since
    // the filter still applies.
    hint += "\nControl: " + (q.Abrir().IsEmpty() ? QString() : calc::Texto(q.Campo("CONTROL")));
  }
  if (desde.isValid()) hint += "\nDel: " + TextoFecha(desde);
  if (hasta.isValid()) hint += "\nAl:   " + TextoFecha(hasta);
  return hint;
}

QString TPaginaControles::HintRejilla() const { return HintFiltroControles(lado_, ctx_, Tipo, Desde, Hasta); }

// Accepts any row number, including -1 for no selection, and answers false outside the list before
// filas_ is indexed. It shows no message.
bool TPaginaControles::PuedeRenovar(int fila) const {
  if (fila < 0 || fila >= static_cast<int>(filas_.size())) return false;
  return lado_.DentroPlazo(ctx_, filas_[static_cast<std::size_t>(fila)].Caducidad);
}

// Unlike editing and deleting, adding does not ask for rows, as an empty list is where the first
// control is added.
bool TPaginaControles::PuedeAnadir() const {
  return Aviso(ctx_.estado->fCrear(), common::MensajeSinDerechos(ctx_.estado->sUsuario));
}

// The right is checked before the list, so a user without it sees one message, even on an empty
// list.
bool TPaginaControles::PuedeEditar() const {
  return Aviso(ctx_.estado->fModificar(), "Operación no permitida a este usuario") &&
         Aviso(!filas_.empty(), lado_.TablaVacia, lado_.ErrorEditar, common::TipoMensaje::Error);
}

bool TPaginaControles::PuedeEliminar() const {
  return Aviso(ctx_.estado->fEliminar(), "Operación no permitida a este usuario") &&
         Aviso(!filas_.empty(), lado_.TablaVacia, lado_.ErrorEliminar, common::TipoMensaje::Error);
}

// Only the missing right is announced; a row outside the notice margin is refused silently.
bool TPaginaControles::PuedeRenovarConDerecho(int fila) const {
  return Aviso(ctx_.estado->fModificar(), "Operación no permitida a este usuario") && PuedeRenovar(fila);
}

// Either right is enough, because notes can be both added and edited. An empty list is refused
// without a message.
bool TPaginaControles::PuedeNotas() const {
  return Aviso(ctx_.estado->fCrear() || ctx_.estado->fModificar(), "Operación no permitida a este usuario") &&
         !filas_.empty();
}

}  // namespace controles
