/*
 * Runs the vehicle list page without a window: it reads the table, the program's state and
 * Config.ini, and writes texts, values and enabled actions into the page state. The free functions
 * read settings and apply expiry updates; VehiclesPage joins them. FormShow must set
 * PantallaActual before it ends in Refrescar, which does nothing while another page is current.
 * The filter lives twice, in criterios_ and in the program's state, so each path that changes one
 * brings the other into line. Dialogs are reached through the hooks in enlaces_, which are tested
 * before they are called here, apart from the find hook handed to the search helper.
 */
#include "app/vehicles/pagina_vehiculos.h"

#include <QFileInfo>
#include <stdexcept>

#include "app/calc/ejecutar_si_hay.h"
#include "app/lists/acciones_registro.h"
#include "app/lists/descripcion_filtro.h"
#include "app/lists/estado_pagina.h"
#include "app/lists/servicios_listas.h"
#include "app/lists/texto_filtro.h"
#include "app/vehicles/eliminar_filtro_vehiculos.h"
#include "app/vehicles/informes_vehiculos.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/ini_file.h"

namespace vehicles {

namespace {

const QString kSeccion = QStringLiteral("Matriculas");
const QString kRejilla = QStringLiteral("GridVehi");
const QString kPestanas = QStringLiteral("PcVisualizar");

// A number key read as text: missing reads "0"; a text that is no number
// raises the conversion error.
int EnteroIni(const platform::TIniFile& ini, const QString& seccion, const char* clave) {
  const QString texto = ini.ReadString(seccion, QString::fromLatin1(clave), QStringLiteral("0")).trimmed();
  bool ok = false;
  const int valor = texto.toInt(&ok);
  if (!ok) throw std::invalid_argument(("'" + texto + "' no es un valor entero válido").toStdString());
  return valor;
}

// A date key: only a text that is not blank changes the criterion.
void FechaIni(const platform::TIniFile& ini, const char* clave, QDate& fecha) {
  const QString texto = ini.ReadString(QStringLiteral("FiltroMatri"), QString::fromLatin1(clave), QString());
  if (texto.trimmed().isEmpty()) return;
  // The invalid QDate passed as default is what the next check recognises as an unreadable date.
  // The criterion is assigned only after that check, so a throw leaves it untouched.
  const QDate leida = ini.ReadDate(QStringLiteral("FiltroMatri"), QString::fromLatin1(clave), QDate());
  if (!leida.isValid()) throw std::invalid_argument(("'" + texto + "' no es una fecha válida").toStdString());
  fecha = leida;
}

// Each pair is a grid column's field and the table index that sorts by it. The page's order,
// IndiceDeColumna and OrdenesVehiculos all use this one table, so a new sortable column needs just
// one entry here, with an index that exists in the table.
constexpr kit::TOrdenColumna kOrdenesVehiculos[] = {
    {"S_EMPRESA", "Orden_Empre"},       {"COD_UNIDAD", "Orden_CodUnidad"}, {"MATRICULA", "Orden_Matri"},
    {"S_TIPOVEHI", "Orden_TipoVehi"},   {"S_MARCA", "Orden_Marca"},        {"S_MODELO", "Orden_Modelo"},
    {"KILOMETROS", "Orden_Km"},         {"S_LOCALIZACION", "Orden_LocaVehi"}};

}  // namespace

// The span points at a constant array that lasts as long as the program, so callers may keep it.
std::span<const kit::TOrdenColumna> OrdenesVehiculos() { return kOrdenesVehiculos; }

const kit::TPeticionColumnas& PeticionColumnasVehi() {
  static const kit::TPeticionColumnas peticion{QStringLiteral("fConfigGridVehi"), kPaginaVehiculos};
  return peticion;
}

// The captions follow the order of TPestanaVehiculo, and their number must equal
// kPestanasVehiculo. Nothing here checks that, so change the three together.
const QStringList& PestanasVehiculo() {
  static const QStringList pestanas = {
      QStringLiteral("Vehículo"),    QStringLiteral("Datos Técnicos"), QStringLiteral("Combustibles"),
      QStringLiteral("Conductores"), QStringLiteral("Dotación"),       QStringLiteral("Propietario"),
      QStringLiteral("Repuestos"),   QStringLiteral("Notas")};
  return pestanas;
}

TAjustesPaginaVehiculos LeerAjustesPaginaVehiculos(const QString& configIni) {
  TAjustesPaginaVehiculos a;
  // Without the file the struct's own defaults stand: height 0, no index, tab 0.
  if (!QFileInfo::exists(configIni)) return a;
  const platform::TIniFile ini(configIni);
  a.AlturaDetalle = ini.ReadInteger(kSeccion, QStringLiteral("PnlBdAux"), 0);
  a.OrdenIndice = ini.ReadString(kSeccion, QStringLiteral("OrdenIndice"), QString());
  a.PaginaInfo = ini.ReadInteger(kSeccion, QStringLiteral("PaginaInfo"), 0);
  return a;
}

// Starts from a copy of the earlier criteria and overwrites the numbers and the state caption; the
// two dates change only when their keys hold text. A bad number or date throws, and the caller's
// criteria stay as they were.
CriteriosFiltroVehi LeerCriteriosPagina(const QString& configIni, const CriteriosFiltroVehi& anteriores) {
  CriteriosFiltroVehi c = anteriores;
  const platform::TIniFile ini(configIni);
  const QString s = QStringLiteral("FiltroMatri");
  c.CodEmpresa = EnteroIni(ini, s, "CodEmpresa");
  c.EstadoVehi = EnteroIni(ini, s, "EstadoVehi");
  // The caption is cut to 30 characters. EstadoVehi has to be read before it, because an empty
  // caption is derived from that number.
  c.SEstadoVehi = ini.ReadString(s, QStringLiteral("SEstadoVehi"), QString()).left(30);
  // A missing state key reads as state 0 ("En Servicio"): a filter the
  // page applies, so the page names it like one the user chose.
  if (c.SEstadoVehi.isEmpty()) c.SEstadoVehi = CaptionEstadoFiltroVehi(c.EstadoVehi);
  c.TipoVehi = EnteroIni(ini, s, "TipoVehi");
  c.Marca = EnteroIni(ini, s, "Marca");
  c.Modelo = EnteroIni(ini, s, "Modelo");
  c.Localizacion = EnteroIni(ini, s, "Localizacion");
  FechaIni(ini, "FechaMatricula", c.FechaMatricula);
  FechaIni(ini, "FechaAlta", c.FechaAlta);
  return c;
}

// Runs one conditional update per entry of a small table and collects the names of the tables
// where rows changed. Changed rows no longer have state '0', so a second run on the same day does
// not pick them up again.
calc::TTablasEscritas ActualizarCaducidades(const calc::CalcContext& ctx) {
  calc::TTablasEscritas escritas;
  const double hoy = calc::DiaMotor(ctx.Hoy());
  struct TCaducidad {
    const char* tabla;
    const char* campoEstado;
    const char* condicion;  // besides the state "0" and a leaving date
    const char* nuevo;
  };
  const TCaducidad caducidades[] = {
      {"Matriculas", "Estado_Vehi", "", "4"},
      {"Conductores", "Estado_Persona", "and Tipo_Contrato = True", "2"},
  };
  // Most starts find no one leaving: then each costs one request.
  for (const TCaducidad& c : caducidades) {
    // For Matriculas this gives "Update Matriculas Set Estado_Vehi = '4'" with "Where Fecha_Baja >
    // :iFechaBaja and Fecha_Baja <= :Hoy and Estado_Vehi = '0'". Only constants from the table
    // above are joined into the text; the dates go in as parameters.
    const calc::TSentenciaSiHay s{c.tabla,
                                  std::string("Update ") + c.tabla + " Set " + c.campoEstado + " = '" + c.nuevo + "'",
                                  std::string("Where Fecha_Baja > :iFechaBaja and Fecha_Baja <= :Hoy and ") +
                                      c.campoEstado + " = '0' " + c.condicion};
    const auto donde = [&](calc::TConsulta& q) {
      // The lower bound is day 0 of the engine's dates and is exclusive, so a row whose leaving
      // date is stored as 0 is not taken for one that has left. The upper bound is inclusive: a
      // leaving date of today already counts.
      q.Param("iFechaBaja").SetAsDate(0);
      q.Param("Hoy").SetAsDate(hoy);
    };
    if (calc::EjecutarSiHay(ctx, calc::TBase::Principal, s, donde) > 0) escritas.insert(c.tabla);
  }
  return escritas;
}

QString TextoControlMantto(int control) {
  switch (control) {
    case 0: return QStringLiteral("Kilómetros");
    case 1: return QStringLiteral("Horas");
    case 2: return QStringLiteral("Kilómetros y Horas");
    default: return {};
  }
}

// "MATRICULA" gives "Orden_Matri"; a field that is not in kOrdenesVehiculos gives an empty string.
std::string IndiceDeColumna(const std::string& campo) {
  const kit::TOrdenColumna* o = kit::OrdenDeColumna(kOrdenesVehiculos, QString::fromStdString(campo));
  return o == nullptr ? std::string() : std::string(o->indice);
}

const QStringList& VehiclesPage::Acciones() {
  static const QStringList acciones = {
      "AccionAnadirMatri",     "AccionEditarMatri",          "AccionEliminarMatri",   "AccionBuscarMatri",
      "AccionBuscarSiguienteMatri", "AccionFiltroEmpresa",   "AccionEliminarFiltroEmpre", "AccionImprimir",
      "BtnImprimir",           "AccionDocEscaneadoA",        "AccionDocAsociados",    "AccionOcultarColumnas",
      "AccionGastoKmHora",     "AccionGastoKm",              "AccionSimulacion",      "AccionListaIngresosGastos",
      "AccionInformePersonalizado"};
  return acciones;
}

// The context, page state and table are kept as references, so they must outlive the page. The
// actions are declared before any of them is enabled or disabled.
VehiclesPage::VehiclesPage(const calc::CalcContext& ctx, app::lists::TPageState& pagina,
                           engine::TEngineTable& matriculas, TEnlaces enlaces)
    : ctx_(ctx),
      pagina_(pagina),
      matriculas_(matriculas),
      enlaces_(std::move(enlaces)),
      orden_(kSeccion, QStringLiteral("OrdenIndice"), kOrdenesVehiculos) {
  pagina_.DeclararAcciones(Acciones());
  for (const char* siempre : {"AccionAnadirMatri", "AccionFiltroEmpresa", "AccionOcultarColumnas"})
    pagina_.HabilitarAccion(QString::fromLatin1(siempre), true);
  // The report actions whose window a module registered; the others stay
  // disabled (the hourly cost screen, income and expenses, custom report).
  for (const char* informe : {"AccionGastoKm", "AccionSimulacion", "AccionImprimir", "BtnImprimir"})
    pagina_.HabilitarAccion(QString::fromLatin1(informe), InformeVehiRegistrado(informe));
  for (const char* nunca : {"AccionGastoKmHora", "AccionListaIngresosGastos", "AccionInformePersonalizado"})
    pagina_.HabilitarAccion(QString::fromLatin1(nunca), false);
  criterios_ = CriteriosActuales(*ctx_.estado);
  pagina_.PonerPaginaActiva(kPestanas, 0);
}

QString VehiclesPage::Ini() const { return ctx_.estado->RutaConfigIni(); }

// A closed or empty table reads as an empty text, so callers can ask for a field of the current
// row without checking first.
QString VehiclesPage::Texto(const char* campo) const {
  if (!matriculas_.Active() || matriculas_.IsEmpty()) return {};
  return calc::Texto(matriculas_.FieldByName(campo));
}

bool VehiclesPage::HayFiltro() const { return criterios_.Establecido(); }

// A null CONTROL_MANTTO gives an empty text instead of being read as 0, which would show
// "Kilómetros".
QString VehiclesPage::TextoControlMantto() const {
  if (!matriculas_.Active() || matriculas_.IsEmpty()) return {};
  const engine::TField& campo = matriculas_.FieldByName("CONTROL_MANTTO");
  return campo.IsNull() ? QString() : vehicles::TextoControlMantto(calc::Entero(campo));
}

// Hands back the right it was given, after showing the message when it is missing, so an action
// can test and return in one line.
bool VehiclesPage::ConDerecho(bool derecho) const {
  if (!derecho)
    common::MostrarMensaje(QStringLiteral("Atención"), common::MensajeSinDerechos(ctx_.estado->sUsuario),
                           common::TipoMensaje::Atencion);
  return derecho;
}

void VehiclesPage::MuestraNumRegistros() {
  const long long n = matriculas_.Active() ? matriculas_.RecordCount() : 0;
  pagina_.PonerTexto(QStringLiteral("PnlNumReg"), QString::number(n));
}

// Passes the row count and the current row's document paths to the rules shared by the lists. The
// row count serves as both master and record count, since this list has a single level.
void VehiclesPage::AccionesRegistro(bool filtrado) {
  const long long n = matriculas_.Active() ? matriculas_.RecordCount() : 0;
  app::lists::TConteosRegistro c;
  c.Maestros = n;
  c.Registros = n;
  c.Filtrado = filtrado;
  c.DocAnverso = Texto("ANVERSO");
  c.CarpetaDoc = Texto("CARPETA_DOC");
  app::lists::ActivarAccionesRegistro(&pagina_, c, ctx_.Config().Almacen_Repu, {});
  // These two are set after the shared rules, so the page's own answer is the one that remains.
  pagina_.HabilitarAccion(QStringLiteral("AccionEliminarFiltroEmpre"), HayFiltro());
  pagina_.HabilitarAccion(QStringLiteral("AccionBuscarSiguienteMatri"), busqueda_.SiguienteHabilitado(n));
}

// Copies the criteria into the form the shared description takes. The connection is passed along
// so that codes such as company or make can be turned into names from the database.
void VehiclesPage::HintRejilla() {
  app::lists::TCriteriosDescripcionVehi d;
  d.Empresa = criterios_.CodEmpresa;
  d.Tipo = criterios_.TipoVehi;
  d.Marca = criterios_.Marca;
  d.Modelo = criterios_.Modelo;
  d.Localizacion = criterios_.Localizacion;
  d.Estado = criterios_.SEstadoVehi;
  d.FechaMatricula = criterios_.FechaMatricula;
  d.FechaAlta = criterios_.FechaAlta;
  const app::lists::TConexion principal{ctx_.sesion, ctx_.base};
  pagina_.PonerHintRejilla(kRejilla, app::lists::TextoEstadoFiltro(app::lists::DescripcionFiltroVehi(d),
                                                                   app::lists::NombresEnBase(principal), false,
                                                                   HayFiltro()));
}

void VehiclesPage::Refrescar(bool detalles) {
  if (ctx_.estado->PantallaActual != kPaginaVehiculos) return;
  pagina_.PonerTexto(QStringLiteral("LblEstado"), criterios_.SEstadoVehi);
  // The details hook runs first; the count, actions and texts below are then read from the table
  // as the hook left it.
  if (detalles && enlaces_.RefrescarMatriculas) {
    app::lists::TCriteriosPagina c;
    c.TextoEmpresa = criterios_.SEstadoVehi;
    enlaces_.RefrescarMatriculas(c);
  }
  MuestraNumRegistros();
  AccionesRegistro(HayFiltro());
  pagina_.PonerTexto(QStringLiteral("LblControlMantto"), TextoControlMantto());
  HintRejilla();
}

// Order matters here: the page becomes the current one, the filter is read and shared, expired
// records are updated, then index and filter are put on the table, and only then is everything
// shown.
void VehiclesPage::FormShow() {
  pagina_.PonerVisible(QStringLiteral("AccionListaIngresosGastos"), false);
  pagina_.PonerVisible(QStringLiteral("AccionInformePersonalizado"), false);
  busqueda_.Mostrar();
  pagina_.HabilitarAccion(QStringLiteral("AccionBuscarSiguienteMatri"), false);
  pagina_.HabilitarAccion(QStringLiteral("AccionAnadirMatri"), true);
  ctx_.estado->PantallaActual = kPaginaVehiculos;

  // The saved filter is laid over the program's current criteria and written back to the program's
  // state, so both hold the same filter before the table is filtered.
  criterios_ = LeerCriteriosPagina(Ini(), CriteriosActuales(*ctx_.estado));
  EstablecerCriterios(*ctx_.estado, criterios_);
  const TAjustesPaginaVehiculos ajustes = LeerAjustesPaginaVehiculos(Ini());
  pagina_.PonerValor(QStringLiteral("PnlBdAux"), ajustes.AlturaDetalle);
  pagina_.PonerTexto(QStringLiteral("LblEstado"), criterios_.SEstadoVehi);

  // The update runs even when the table is closed, because it is the left side of the test. An
  // open table is refreshed when either table was written, since the SQL update went past the open
  // dataset.
  if (!ActualizarCaducidades(ctx_).empty() && matriculas_.Active()) matriculas_.Refresh();
  if (matriculas_.Active()) {
    orden_.Leer(Ini());
    matriculas_.SetIndexName(orden_.Indice().toStdString());
    app::lists::AplicarFiltro(matriculas_, criterios_.TextoFiltro());
  }
  // A saved tab outside 0 to 7 falls back to the first: 9 or -1 shows tab 0, 3 shows
  // "Conductores".
  const int pestana = ajustes.PaginaInfo >= 0 && ajustes.PaginaInfo < kPestanasVehiculo ? ajustes.PaginaInfo : 0;
  pagina_.PonerPaginaActiva(kPestanas, pestana);
  Refrescar();
}

void VehiclesPage::AccionAnadirMatri() {
  if (!ConDerecho(ctx_.estado->fCrear())) return;
  pagina_.PonerTexto(QStringLiteral("LblControlMantto"), QString());
  if (!enlaces_.EditarVehiculo) return;
  if (!enlaces_.EditarVehiculo(1).aceptado) return;
  Refrescar();
  if (enlaces_.AplicarColumnasDetalle) enlaces_.AplicarColumnasDetalle();
}

void VehiclesPage::AccionEditarMatri() {
  if (!ConDerecho(ctx_.estado->fModificar())) return;
  if (!matriculas_.Active() || matriculas_.IsEmpty()) {
    common::MostrarMensaje(QStringLiteral("Error al editar Vehículo."),
                           QStringLiteral("La base de datos de Vehículos está vacía."), common::TipoMensaje::Error);
    return;
  }
  if (!enlaces_.EditarVehiculo) return;
  // The code is taken before the editor opens, so the notices are recalculated for the vehicle
  // that was being edited, wherever the table stands afterwards.
  const int vehiculo = calc::Entero(matriculas_.FieldByName("CODIGO"));
  const TEnlaces::TEdicion e = enlaces_.EditarVehiculo(2);
  if (!e.aceptado) return;
  // Only a change of kilometres matters here: 1000 before and 1200 after recalculates the notices,
  // equal values skip it.
  if (e.km_actuales != e.km_anteriores && enlaces_.RecalcularAvisosVehiculo) enlaces_.RecalcularAvisosVehiculo(vehiculo);
  Refrescar();
  if (enlaces_.AplicarColumnasDetalle) enlaces_.AplicarColumnasDetalle();
}

void VehiclesPage::AccionEliminarMatri() {
  if (!ConDerecho(ctx_.estado->fEliminar())) return;
  if (enlaces_.Eliminar) enlaces_.Eliminar();
  // The deletion hook returns no result, so the page is refreshed whether or not something was
  // deleted.
  Refrescar();
}

void VehiclesPage::AccionBuscarMatri() {
  const long long n = matriculas_.Active() ? matriculas_.RecordCount() : 0;
  busqueda_.Buscar(n, false, enlaces_.Buscar);
  // Find next is judged after the search, because it depends on what busqueda_ holds once the
  // dialog has run.
  pagina_.HabilitarAccion(QStringLiteral("AccionBuscarSiguienteMatri"), busqueda_.SiguienteHabilitado(n));
}

void VehiclesPage::AccionBuscarSiguienteMatri() {
  const long long n = matriculas_.Active() ? matriculas_.RecordCount() : 0;
  busqueda_.Buscar(n, true, enlaces_.Buscar);
}

void VehiclesPage::AccionFiltroEmpresa() {
  if (!enlaces_.Filtrar || !enlaces_.Filtrar()) return;
  TrasFiltrar();
}

// Takes the new criteria from the program's state, so that state must already hold the accepted
// filter when this is called. Unlike Refrescar it does not test which page is current, and it
// leaves the detail tables alone.
void VehiclesPage::TrasFiltrar() {
  criterios_ = CriteriosActuales(*ctx_.estado);
  pagina_.PonerTexto(QStringLiteral("LblEstado"), criterios_.SEstadoVehi);
  MuestraNumRegistros();
  AccionesRegistro(false);
  pagina_.HabilitarAccion(QStringLiteral("AccionEliminarFiltroEmpre"), HayFiltro());
  HintRejilla();
  if (enlaces_.RefrescarAvisos) enlaces_.RefrescarAvisos();
}

// Clears the page's copy along with the shared filter and the table's. The copy must be empty
// before HintRejilla, which builds the hint from it.
void VehiclesPage::AccionEliminarFiltroEmpre() {
  criterios_ = {};
  EliminarFiltroVehiculos(*ctx_.estado, matriculas_);
  pagina_.HabilitarAccion(QStringLiteral("AccionEliminarFiltroEmpre"), false);
  if (enlaces_.RefrescarAvisos) enlaces_.RefrescarAvisos();
  pagina_.PonerTexto(QStringLiteral("LblEstado"), QString());
  MuestraNumRegistros();
  HintRejilla();
}

void VehiclesPage::AccionDocEscaneadoA() {
  const QString anverso = Texto("ANVERSO");
  if (anverso.isEmpty()) return;
  // A row without a document does nothing and says nothing; a path whose file is gone shows a
  // message instead of being opened.
  if (!QFileInfo::exists(anverso)) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No encuentro el fichero"),
                           common::TipoMensaje::Atencion);
    return;
  }
  common::AbrirDocumento(anverso);
}

void VehiclesPage::AccionDocAsociados() {
  const QString carpeta = Texto("CARPETA_DOC");
  if (!carpeta.isEmpty()) common::AbrirDocumento(carpeta);
}

void VehiclesPage::AccionOcultarColumnas() {
  if (enlaces_.ElegirColumnas) enlaces_.ElegirColumnas();
}

void VehiclesPage::ClickTitulo(const std::string& campo) {
  // Elegir receives the ini path so the choice can be kept. When it returns false the table keeps
  // its present index.
  if (orden_.Elegir(QString::fromStdString(campo), Ini())) matriculas_.SetIndexName(orden_.Indice().toStdString());
}

void VehiclesPage::CambiarPestana(int pestana) {
  // A tab out of range is neither shown nor saved, so PaginaInfo gets only values from 0 to 7 from
  // here.
  if (pestana < 0 || pestana >= kPestanasVehiculo) return;
  pagina_.PonerPaginaActiva(kPestanas, pestana);
  platform::TIniFile ini(Ini());
  ini.WriteInteger(kSeccion, QStringLiteral("PaginaInfo"), pestana);
}

// The height is saved on each call, and the next FormShow puts it back through
// LeerAjustesPaginaVehiculos.
void VehiclesPage::MoverSeparador(int altura) {
  pagina_.PonerValor(QStringLiteral("PnlBdAux"), altura);
  platform::TIniFile ini(Ini());
  ini.WriteInteger(kSeccion, QStringLiteral("PnlBdAux"), altura);
}

}  // namespace vehicles
