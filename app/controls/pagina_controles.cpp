#include "app/controls/pagina_controles.h"

#include "app/calc/calc_datos.h"
#include "app/controls/avisos_controles.h"
#include "app/controls/historico_controles.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;

namespace {

const QString kSeccion = QStringLiteral("ControlesVehi");

QString TextoFecha(const QDate& d) { return d.isValid() ? d.toString("dd/MM/yyyy") : QString(); }

bool Aviso(bool permitido, const QString& texto, const QString& titulo = QStringLiteral("Atención"),
           common::TipoMensaje tipo = common::TipoMensaje::Atencion) {
  if (!permitido) common::MostrarMensaje(titulo, texto, tipo);
  return permitido;
}

}  // namespace

QString IndiceColumnaControles(const QString& campo) {
  if (campo == "S_EMPRE_SERV") return "Orden_EmpreServ";
  if (campo == "S_TIPO_CONTROL") return "Orden_Control";
  if (campo == "RENOVACION") return "Orden_Renov";
  if (campo == "CADUCIDAD") return "Orden_Caduca";
  return {};
}

TPaginaControles::TPaginaControles(const calc::CalcContext& ctx, QString rutaIni) : ctx_(ctx), ini_(std::move(rutaIni)) {}

void TPaginaControles::Mostrar(int vehiculo) {
  vehiculo_ = vehiculo;
  const platform::TIniFile ini(ini_);
  indice_ = ini.ReadString(kSeccion, "Indice", indice_);
  Tipo = ini.ReadInteger(kSeccion, "Control", 0);
  Desde = QDate::fromString(ini.ReadString(kSeccion, "FechaDel", QString()), "dd/MM/yyyy");
  Hasta = QDate::fromString(ini.ReadString(kSeccion, "FechaAl", QString()), "dd/MM/yyyy");
  Refrescar();
}

void TPaginaControles::Refrescar() {
  filas_.clear();
  if (vehiculo_ <= 0) return;
  std::string orden = " Order By Codigo";
  if (indice_ == "Orden_EmpreServ") orden = " Order By S_Empre_Serv, S_Tipo_Control, Renovacion";
  if (indice_ == "Orden_Control") orden = " Order By S_Tipo_Control, Renovacion";
  if (indice_ == "Orden_Caduca") orden = " Order By Caducidad";
  if (indice_ == "Orden_Renov") orden = " Order By Renovacion";
  TConsulta q(ctx_, TBase::Principal,
              {"Select * Into Memory DbControles from DatosControles" +
               CondicionHistoControles(vehiculo_, Tipo, Desde, Hasta) + orden});
  engine::TEngineQuery& r = q.Abrir();
  for (r.First(); !r.Eof(); r.Next()) {
    TFilaControl f;
    const auto txt = [&](const char* c) { return calc::Texto(r.FieldByName(c)); };
    const auto num = [&](const char* c) { return calc::Numero(r.FieldByName(c)); };
    f.Codigo = calc::Entero(r.FieldByName("CODIGO"));
    f.Tipo = calc::Entero(r.FieldByName("TIPO_CONTROL"));
    f.HayNotas = txt("HAY_NOTAS");
    f.EmpreServ = txt("S_EMPRE_SERV");
    f.STipo = txt("S_TIPO_CONTROL");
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

void TPaginaControles::Filtrar() {
  platform::TIniFile ini(ini_);
  ini.WriteInteger(kSeccion, "Control", Tipo);
  ini.WriteString(kSeccion, "FechaDel", TextoFecha(Desde));
  ini.WriteString(kSeccion, "FechaAl", TextoFecha(Hasta));
  ini.UpdateFile();
  Refrescar();
}

void TPaginaControles::QuitarFiltro() {
  Tipo = 0;
  Desde = Hasta = QDate();
  Filtrar();
}

void TPaginaControles::ClicTitulo(const QString& campo) {
  const QString indice = IndiceColumnaControles(campo);
  if (!indice.isEmpty()) indice_ = indice;
  platform::TIniFile ini(ini_);
  ini.WriteString(kSeccion, "Indice", indice_);
  ini.UpdateFile();
  Refrescar();
}

QString TPaginaControles::Info() const {
  TConsulta v(ctx_, TBase::Principal, {"Select * Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
  v.Param("c").SetAsInteger(vehiculo_);
  if (v.Abrir().IsEmpty()) return " Controles - ";
  return " Controles - " + calc::Texto(v.Campo("MATRICULA")) + " " + calc::Texto(v.Campo("S_MARCA")) + " " +
         calc::Texto(v.Campo("S_MODELO"));
}

QString TPaginaControles::Total() const {
  double total = 0;
  for (const TFilaControl& f : filas_) total += f.Total;
  return "Importe Total: " + (filas_.empty() ? QStringLiteral("0,00") : common::FormatearImporte(total) + " ");
}

QString HintFiltroControles(const calc::CalcContext& ctx, int tipo, const QDate& desde, const QDate& hasta) {
  if (tipo <= 0 && !desde.isValid() && !hasta.isValid()) return {};
  QString hint = "Filtro aplicado:";
  if (tipo > 0) {
    TConsulta q(ctx, TBase::Principal, {"Select Control Into Memory DbC from Controles", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(tipo);
    hint += "\nControl: " + (q.Abrir().IsEmpty() ? QString() : calc::Texto(q.Campo("CONTROL")));
  }
  if (desde.isValid()) hint += "\nDel: " + TextoFecha(desde);
  if (hasta.isValid()) hint += "\nAl:   " + TextoFecha(hasta);
  return hint;
}

QString TPaginaControles::HintRejilla() const { return HintFiltroControles(ctx_, Tipo, Desde, Hasta); }

bool TPaginaControles::PuedeRenovar(int fila) const {
  if (fila < 0 || fila >= static_cast<int>(filas_.size())) return false;
  return DentroPlazo(ctx_, filas_[static_cast<std::size_t>(fila)].Caducidad);
}

bool TPaginaControles::PuedeAnadir() const {
  return Aviso(ctx_.estado->fCrear(), common::MensajeSinDerechos(ctx_.estado->sUsuario));
}

bool TPaginaControles::PuedeEditar() const {
  return Aviso(ctx_.estado->fModificar(), "Operación no permitida a este usuario") &&
         Aviso(!filas_.empty(), "La base de datos de Datos de Controles está vacía.", "Error al editar Datos del Control.",
               common::TipoMensaje::Error);
}

bool TPaginaControles::PuedeEliminar() const {
  return Aviso(ctx_.estado->fEliminar(), "Operación no permitida a este usuario") &&
         Aviso(!filas_.empty(), "La base de datos de Datos de Controles está vacía.",
               "Error al eliminar Datos del Control.", common::TipoMensaje::Error);
}

bool TPaginaControles::PuedeRenovarConDerecho(int fila) const {
  return Aviso(ctx_.estado->fModificar(), "Operación no permitida a este usuario") && PuedeRenovar(fila);
}

bool TPaginaControles::PuedeNotas() const {
  return Aviso(ctx_.estado->fCrear() || ctx_.estado->fModificar(), "Operación no permitida a este usuario") &&
         !filas_.empty();
}

}  // namespace controles
