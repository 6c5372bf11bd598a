#include "app/tyres/pagina_ruedas.h"

#include <QFileInfo>
#include <algorithm>

#include "app/kit/documento_escaneado.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/pagina_documento.h"
#include "app/lists/acciones_registro.h"
#include "app/lists/descripcion_filtro.h"
#include "app/lists/linea_vehiculo.h"
#include "app/lists/totales_lineas.h"
#include "app/tyres/borrar_ruedas.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace ruedas {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;

namespace {

const QString kSeccion = QStringLiteral("RuedasVehi");

constexpr kit::TOrdenColumna kOrdenesRuedas[] = {{"FECHA", "Orden_Fecha", "Fecha"},
                                                 {"S_LOCALIZACION_1", "Orden_Loca", "S_Localizacion_1"},
                                                 {"KILOMETROS", "Orden_Km", "Kilometros"},
                                                 {"HORAS", "Orden_Horas", "Horas"},
                                                 {"FACTURA", "Orden_Factura", "Factura"},
                                                 {"S_TALLER", "Orden_Taller", "S_Taller"}};
const QString kVacia = QStringLiteral("La base de datos de Neumáticos está vacía.");

QString TextoFecha(const QDate& fecha) { return fecha.isValid() ? fecha.toString("dd/MM/yyyy") : QString(); }

}  // namespace

TPaginaRuedas::TPaginaRuedas(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni)
    : ctx_(ctx), estado_(estado), ini_(std::move(rutaIni)), orden_(kSeccion, "OrdenIndice", kOrdenesRuedas) {
  estado_.DeclararAcciones({"AccionAnadirNeu", "AccionEditar", "AccionEliminarUna", "AccionEliminarTodas",
                            "AccionEliminarFiltroRuedas", "AccionDocEscaneadoA", "AccionDocEscaneadoR"});
}

void TPaginaRuedas::Escribir(const QString& clave, const QString& valor) const {
  platform::TIniFile ini(ini_);
  ini.WriteString(kSeccion, clave, valor);
}

void TPaginaRuedas::Mostrar(int vehiculo) {
  vehiculo_ = vehiculo;
  ctx_.estado->PantallaActual = kPaginaRuedas;
  {
    const platform::TIniFile ini(ini_);
    filtro_.Taller = ini.ReadInteger(kSeccion, "Taller", 0);
    const QString del = ini.ReadString(kSeccion, "FechaDel", QString()).trimmed();
    const QString al = ini.ReadString(kSeccion, "FechaAl", QString()).trimmed();
    filtro_.Desde = del.isEmpty() ? QDate() : ini.ReadDate(kSeccion, "FechaDel", QDate());
    filtro_.Hasta = al.isEmpty() ? QDate() : ini.ReadDate(kSeccion, "FechaAl", QDate());
  }
  orden_.Leer(ini_);
  {
    const platform::TIniFile ini(ini_);
    pagina_ = std::clamp(ini.ReadInteger(kSeccion, "Pagina", 0), 0, 4);
  }
  Refrescar();
}

void TPaginaRuedas::Refrescar() {
  filas_.clear();
  std::string condicion = "Where Matricula = :v";
  if (filtro_.Taller > 0) condicion += " and Taller = :t";
  if (filtro_.Desde.isValid()) condicion += " and Fecha >= :d";
  if (filtro_.Hasta.isValid()) condicion += " and Fecha <= :h";
  TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbRuedas from Ruedas", condicion});
  q.Linea("Order By " + (orden_.Indice().isEmpty() ? std::string("Fecha, Codigo")
                                                   : kit::OrdenarPor(kOrdenesRuedas, orden_.Indice())));
  q.Param("v").SetAsInteger(vehiculo_);
  if (filtro_.Taller > 0) q.Param("t").SetAsInteger(filtro_.Taller);
  if (filtro_.Desde.isValid()) q.Param("d").SetAsDate(calc::DiaMotor(filtro_.Desde));
  if (filtro_.Hasta.isValid()) q.Param("h").SetAsDate(calc::DiaMotor(filtro_.Hasta));
  double km_vehiculo = 0, horas_vehiculo = 0;
  {
    TConsulta v(ctx_, TBase::Principal,
                {"Select Kilometros, Total_Horas Into Memory DbVehiUso from Matriculas", "Where Codigo = :c"});
    v.Param("c").SetAsInteger(vehiculo_);
    if (!v.Abrir().IsEmpty()) {
      km_vehiculo = Numero(v.Campo("KILOMETROS"));
      horas_vehiculo = Numero(v.Campo("TOTAL_HORAS"));
    }
  }
  double total = 0;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TFilaRueda f;
    f.Codigo = Entero(q.Campo("CODIGO"));
    f.Fecha = calc::Fecha(q.Campo("FECHA"));
    f.Cantidad = Entero(q.Campo("CANTIDAD"));
    f.Kilometros = Entero(q.Campo("KILOMETROS"));
    f.Horas = Numero(q.Campo("HORAS"));
    f.Total = Numero(q.Campo("TOTAL"));
    if (km_vehiculo > 0) f.KmUso = km_vehiculo - f.Kilometros;
    if (horas_vehiculo > 0) f.HorasUso = horas_vehiculo - f.Horas;
    f.Factura = calc::Texto(q.Campo("FACTURA"));
    f.STaller = calc::Texto(q.Campo("S_TALLER"));
    f.Anverso = calc::Texto(q.Campo("ANVERSO"));
    f.Reverso = calc::Texto(q.Campo("REVERSO"));
    f.Observaciones = calc::Texto(q.Campo("OBSERVACIONES"));
    for (int k = 1; k <= kPosiciones; ++k) {
      f.Montadas[static_cast<std::size_t>(k - 1)] = q.Campo(CampoPosicion("RUEDA_", k)).AsBoolean();
    }
    total += f.Total;
    filas_.push_back(f);
  }
  estado_.PonerTexto("PnlNumRegNeu", QString::number(filas_.size()));
  estado_.PonerTexto("LblTotal", QStringLiteral("Total Ruedas: ") + common::FormatearImporte(total));
  estado_.PonerTexto("PnlInfo", kit::LineaVehiculo(ctx_, QStringLiteral(" Neumáticos - "), vehiculo_));
  app::lists::TCriteriosDescripcion c;
  c.Taller = filtro_.Taller;
  c.Desde = filtro_.Desde;
  c.Hasta = filtro_.Hasta;
  kit::PonerPistaFiltro(ctx_, estado_, QStringLiteral("GridNeu"), c, false, filtro_.Activo());
  estado_.HabilitarAccion("AccionEliminarFiltroRuedas", filtro_.Activo());
  MostrarDatos(filas_.empty() ? 0 : filas_.back().Codigo);
}

void TPaginaRuedas::MostrarDatos(int rueda) {
  actual_ = rueda;
  QString notas;
  for (const TFilaRueda& f : filas_) {
    if (f.Codigo == rueda) notas = f.Observaciones;
  }
  estado_.PonerTexto("DbmNotas", notas);
  // The "Importes" page: the job's labour and material sums (lines within
  // the page's dates) and its total.
  app::lists::TTotalesLineas(app::lists::TConexion{ctx_.sesion, ctx_.base})
      .TotalesTrabajoRueda(&estado_, false, rueda, vehiculo_, filtro_.Desde, filtro_.Hasta);
  double total = 0;
  for (const TFilaRueda& f : filas_) {
    if (f.Codigo == rueda) total = f.Total;
  }
  estado_.PonerTexto("LblImporte", rueda > 0 ? common::FormatearImporte(total) : QString());
  const bool hay = !filas_.empty();
  const TFilaRueda* fila = nullptr;
  for (const TFilaRueda& f : filas_) {
    if (f.Codigo == rueda) fila = &f;
  }
  estado_.HabilitarAccion("AccionDocEscaneadoA", fila != nullptr && !fila->Anverso.trimmed().isEmpty());
  estado_.HabilitarAccion("AccionDocEscaneadoR", fila != nullptr && !fila->Reverso.trimmed().isEmpty());
  estado_.HabilitarAccion("AccionAnadirNeu", vehiculo_ > 0);
  estado_.HabilitarAccion("AccionEditar", hay);
  estado_.HabilitarAccion("AccionEliminarUna", hay);
  estado_.HabilitarAccion("AccionEliminarTodas", hay);
}

void TPaginaRuedas::AplicarFiltro(const TFiltroRuedas& filtro) {
  filtro_ = filtro;
  Escribir("Taller", QString::number(filtro_.Taller));
  Escribir("FechaDel", TextoFecha(filtro_.Desde));
  Escribir("FechaAl", TextoFecha(filtro_.Hasta));
  Refrescar();
}

void TPaginaRuedas::CambiarPagina(int pagina) {
  pagina_ = std::clamp(pagina, 0, 4);
  Escribir("Pagina", QString::number(pagina_));
}

void TPaginaRuedas::ClicTitulo(const QString& columna) {
  orden_.Elegir(columna, ini_);
  Refrescar();
}

void TPaginaRuedas::QuitarFiltro() { AplicarFiltro({}); }

bool TPaginaRuedas::ConRegistros(const QString& titulo) const {
  if (!filas_.empty()) return true;
  common::MostrarMensaje(titulo, kVacia, common::TipoMensaje::Error);
  return false;
}

bool TPaginaRuedas::PuedeAnadir() const { return vehiculo_ > 0 && kit::ConDerecho(ctx_, ctx_.estado->fCrear()); }

bool TPaginaRuedas::PuedeEditar() const {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fModificar()) ||
      !ConRegistros(QStringLiteral("Error al editar Neumático."))) {
    return false;
  }
  if (TieneSustituidas(ctx_, actual_)) {
    common::MostrarMensaje(QStringLiteral("Atención"),
                           QStringLiteral("No se pueden modificar registros con Neumáticos SUSTITUIDOS"),
                           common::TipoMensaje::Atencion);
    return false;
  }
  return true;
}

bool TPaginaRuedas::PuedeEliminar() const {
  return kit::ConDerecho(ctx_, ctx_.estado->fEliminar()) &&
         ConRegistros(QStringLiteral("Error al eliminar Neumático."));
}

bool TPaginaRuedas::EliminarTodas() {
  std::vector<int> codigos;
  for (const TFilaRueda& f : filas_) codigos.push_back(f.Codigo);
  const bool hecho = EliminarTodasRuedas(ctx_, codigos) > 0;
  Refrescar();
  return hecho;
}

QString TPaginaRuedas::DocumentoEscaneado(bool anverso) const {
  QString ruta;
  for (const TFilaRueda& f : filas_) {
    if (f.Codigo == actual_) ruta = anverso ? f.Anverso : f.Reverso;
  }
  return kit::DocumentoEscaneado(ruta);
}

}  // namespace ruedas
