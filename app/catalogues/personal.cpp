/*
 * Implements the person editor: the date and state rules, the choices made in the dialog, and what
 * is written to the row and to the tables that depend on it. TrasMostrar loads company, position,
 * state and photo into members, while the other fields are edited in the table row itself.
 * PrepararPost brings the two together by writing the members and the calculated expiries into the
 * row. After a saved add or edit the notices are regenerated for estado_.CodigoPersonaActual,
 * which therefore has to hold the right code by then. A deletion removes the dependent rows and
 * the person in one unit of work.
 */
#include "app/catalogues/personal.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <exception>

#include "app/calc/caducidad_personal.h"
#include "app/calc/calc_datos.h"
#include "app/calc/importes_linea.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

// The entry names only the members that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace catalogos {

namespace {

// True while the row is being inserted or edited. The setters below test it before they write to a
// field, and BorrarPersona uses it to drop a pending edit.
bool EnEdicion(const engine::TEngineTable& t) {
  return t.State() == engine::TDataSetState::dsInsert || t.State() == engine::TDataSetState::dsEdit;
}

// A missing date and an invalid one both end as NULL, so a caller can pass an empty QDate to clear
// the field.
void PonerFecha(engine::TField& campo, const std::optional<QDate>& fecha) {
  if (fecha && fecha->isValid()) {
    campo.SetAsDateTime(calc::DiaMotor(*fecha));
  } else {
    campo.Clear();
  }
}

// Empty text is stored as NULL, not as an empty string.
void PonerTexto(engine::TField& campo, const QString& texto) {
  if (texto.isEmpty()) {
    campo.Clear();
  } else {
    campo.SetAsString(calc::Ansi(texto));
  }
}

// The seven notice tables of a person, in the order a deletion visits them.
constexpr const char* kTablasAviso[] = {"CaducaPerCon",    "CaducaTarCon", "CaducaDesTar", "CaducaPuntosCon",
                                        "CaducaCap",       "CaducaContratoPer", "CaducaAdr"};

}  // namespace

// Counts in average months of 30.4375 days, rounded down, and not in calendar months: 1 month adds
// 30 days, 6 months add 182 (182.625) and 12 add 365 (365.25). The day of the month can therefore
// shift.
QDate SumarMeses(const QDate& fecha, int meses) {
  return fecha.addDays(static_cast<qint64>(std::floor(meses * 30.4375)));
}

// Average years of 365.25 days, rounded down: 5 years give 1826.25 and add 1826 days, 4 years add
// exactly 1461.
QDate SumarAnios(const QDate& fecha, int anios) {
  return fecha.addDays(static_cast<qint64>(std::floor(anios * 365.25)));
}

// Any index other than 1 or 2 gives "En Activo", -1 included, so a caller that knows "no state"
// has to test the range first, as PrepararPost does.
TSituacion Situacion(int indice) {
  switch (indice) {
    case 1:
      return {1, "1", QStringLiteral("Baja Médica")};
    case 2:
      return {2, "2", QStringLiteral("Baja Empresa")};
    default:
      return {0, "0", QStringLiteral("En Activo")};
  }
}

// An empty result means "leave the state as it is": it comes back when the leaving date has been
// reached but the contract is not indefinite. The day itself counts as reached, so with an
// indefinite contract a leaving date equal to today already gives "Baja Empresa", and one of
// tomorrow still gives "En Activo".
std::optional<TSituacion> SituacionPorFechaBaja(const QDate& fecha_baja, bool indefinido, const QDate& hoy) {
  if (!fecha_baja.isValid()) return Situacion(0);
  if (hoy >= fecha_baja && indefinido) return Situacion(2);
  if (hoy < fecha_baja) return Situacion(0);
  return std::nullopt;
}

// Two different empty results matter here: nullopt tells the caller to keep the field, an invalid
// QDate tells it to clear the field. An expiry already present is kept. Otherwise the validity
// counts from the renewal, or from the issue date when there is no renewal; a renewal without an
// issue date, or a validity of 0, changes nothing.
std::optional<QDate> CaducidadPermisoCalculada(const std::optional<QDate>& actual, const QDate& expedicion,
                                               const QDate& renovacion, int validez) {
  if (actual && actual->isValid()) return std::nullopt;
  if (expedicion.isValid() && renovacion.isValid() && validez > 0) return SumarAnios(renovacion, validez);
  if (expedicion.isValid() && !renovacion.isValid() && validez > 0) return SumarAnios(expedicion, validez);
  if (!expedicion.isValid() && !renovacion.isValid()) return QDate();
  return std::nullopt;
}

// The order of the names is the preference: the second is tried only when the first does not
// exist, and the result is empty when neither does.
QString FotoPorDefecto(const QString& carpeta_imagenes) {
  for (const char* nombre : {"SinFoto.jpg", "Imagen.jpg"}) {
    if (QFileInfo::exists(QDir(carpeta_imagenes).filePath(nombre))) return nombre;
  }
  return {};
}

QString RutaFotoPersona(const QString& camino, const QString& foto, const QString& carpeta_imagenes) {
  // The test for an empty name is needed because filePath of an empty name gives the folder
  // itself, which exists and would pass for a photo.
  if (!foto.isEmpty() && QFileInfo::exists(QDir(camino).filePath(foto))) return QDir(camino).filePath(foto);
  const QString defecto = FotoPorDefecto(carpeta_imagenes);
  return defecto.isEmpty() ? QString() : QDir(carpeta_imagenes).filePath(defecto);
}

const TDefinicionCatalogo& DefinicionPersonal() {
  // Built once, on the first call, and shared by every editor afterwards. The lambda lets the
  // remaining members be assigned after the braced part.
  static const TDefinicionCatalogo d = [] {
    TDefinicionCatalogo p{
        .catalogo = TCatalogo::Cargos,  // not used: the person editor is not a catalogue list
        .tabla = "Conductores",
        .campo_nombre = "CONDUCTOR",
        .titulo_lista = "Personal",
        .objeto = "Datos de Personal",
        .campos = {"S_EMPRESA",       "CONDUCTOR",      "S_CARGO",       "NIF",           "PER_RESIDENCIA",
                   "PASAPORTE",       "DOMICILIO",      "POBLACION",     "PROVINCIA",     "COD_POSTAL",
                   "TELEFONO",        "MOVIL",          "FECHA_ALTA",    "DURACION_CONTRATO", "FECHA_BAJA",
                   "TIPO_CONTRATO",   "PER_CONDUCIR",   "FECHA_EXP",     "FECHA_RENOV",   "VALIDEZ",
                   "CADUCA_PER_CON",  "PUNTOS_PER_CON", "FECHA_PUNTOS",  "REVISAR_PUNTOS", "RENOV_TAR",
                   "VALIDEZ_TAR",     "RENOV_DES_TAR",  "VALIDEZ_DES_TAR", "PRECIO_HORA", "FECHA_EXP_CAP",
                   "FECHA_CAP",       "VALIDEZ_CAP",    "FECHA_EXP_ADR", "FECHA_ADR",     "VALIDEZ_ADR",
                   "OBSERVACIONES",   "ESTADO_PERSONA", "FOTO"},
        .mayusculas = {"CONDUCTOR", "NIF", "PASAPORTE", "PER_CONDUCIR", "PER_RESIDENCIA"}};
    p.tipo_renombrar = "Conductor";
    p.escape = TEscape::SiemprePregunta;
    p.banderas = {.anadir_registro = true,
                  .anadir_dialogo = true,
                  .editar_registro = true,
                  .editar_dialogo = true,
                  .eliminar_registro = false,
                  .eliminar_dialogo = true};
    p.error_editar = "Error al editar datos de personal.";
    p.error_eliminar = "Error al eliminar datos de personal.";
    p.texto_vacia = "La base de datos de Personal está vacía.";
    return p;
  }();
  return d;
}

TEditorPersonal::TEditorPersonal(const calc::CalcContext& ctx, engine::TEngineTable& tabla)
    : TEditorCatalogo(ctx, DefinicionPersonal(), tabla) {}

// Company, position, photo and state are answered from the members, because the row receives them
// only in PrepararPost; reading the fields would show the values from before the choice.
QString TEditorPersonal::Texto(const std::string& campo) const {
  if (campo == "S_EMPRESA") return nombre_empresa_;
  if (campo == "S_CARGO") return nombre_cargo_;
  if (campo == "FOTO") return foto_;
  if (campo == "ESTADO_PERSONA") return QString::number(situacion_);
  if (tabla_.Active()) {
    const engine::TField* f = tabla_.FindField(campo);
    // Integer fields that are NULL or below 1 are shown blank, so a validity of 0 appears as an
    // empty box.
    if (f != nullptr && engine::IsIntegerType(f->DataType()) && (f->IsNull() || f->AsInteger() < 1)) return {};
  }
  return TEditorCatalogo::Texto(campo);
}

bool TEditorPersonal::EmpresaHabilitada() const { return ctx_.Config().Empre_Activa; }

void TEditorPersonal::TrasMostrar() {
  // Cleared before the modes part: the add branch returns early, and PrepararPost would otherwise
  // write the company, position or photo of the person shown before.
  empresa_ = 0;
  nombre_empresa_.clear();
  cargo_ = 0;
  nombre_cargo_.clear();
  foto_.clear();
  camino_.clear();
  if (modo_ == 1) {
    // Known for certain only once the row is posted (TrasAnadir).
    estado_.CodigoPersonaActual = tabla_.GetLastAutoIncValue() + 1;
    situacion_ = 0;
    return;
  }
  estado_.CodigoPersonaActual = tabla_.FieldByName("CODIGO").AsInteger();
  if (modo_ == 2) {
    // Done before the leaving date is remembered: on a row in edit state, an indefinite contract
    // that still has a duration loses its FECHA_BAJA here, and the date kept below is then the one
    // after that change.
    ElegirTipoContrato(tabla_.FieldByName("TIPO_CONTRATO").AsBoolean());
    // This date and the state below are what Aceptar compares with after saving; the date is also
    // what ElegirSituacion puts back for state 2.
    fecha_baja_inicial_ = calc::Fecha(tabla_.FieldByName("FECHA_BAJA"));
    estado_inicial_ = calc::Texto(tabla_.FieldByName("ESTADO_PERSONA"));
  }
  const QString estado = calc::Texto(tabla_.FieldByName("ESTADO_PERSONA"));
  // A stored state other than 0, 1 or 2 becomes -1, which PrepararPost takes as "do not touch the
  // state".
  situacion_ = estado == "0" ? 0 : estado == "1" ? 1 : estado == "2" ? 2 : -1;
  empresa_ = calc::Entero(tabla_.FieldByName("EMPRESA"));
  nombre_empresa_ = calc::Texto(tabla_.FieldByName("S_EMPRESA")).left(30);
  cargo_ = calc::Entero(tabla_.FieldByName("CARGO"));
  nombre_cargo_ = calc::Texto(tabla_.FieldByName("S_CARGO")).left(40);
  // The name in Cargos wins over the copy in the person's row, so a position renamed since then
  // shows its present name. When the code is not found, the copy stays.
  if (const std::optional<QString> cargo = NombrePorCodigo(ctx_, "Cargos", "CARGO", cargo_)) {
    nombre_cargo_ = cargo->left(40);
  }
  foto_ = calc::Texto(tabla_.FieldByName("FOTO"));
  camino_ = calc::Texto(tabla_.FieldByName("CAMINO"));
  if (modo_ == 2) Recordar();
}

bool TEditorPersonal::PuedeAnadir() const { return !TEditorCatalogo::Texto("CONDUCTOR").isEmpty(); }

// A code without a row in Empresas keeps the previous choice. Only the members change here; the
// row gets them in PrepararPost.
void TEditorPersonal::ElegirEmpresa(int codigo) {
  const std::optional<QString> nombre = NombrePorCodigo(ctx_, "Empresas", "EMPRESA", codigo);
  if (!nombre) return;
  empresa_ = codigo;
  nombre_empresa_ = nombre->left(30);
  ActualizarBotonAceptar();
}

void TEditorPersonal::ElegirCargo(int codigo) {
  const std::optional<QString> nombre = NombrePorCodigo(ctx_, "Cargos", "CARGO", codigo);
  if (!nombre) return;
  cargo_ = codigo;
  nombre_cargo_ = nombre->left(40);
  ActualizarBotonAceptar();
}

void TEditorPersonal::ElegirFoto(const QString& carpeta, const QString& fichero) {
  if (fichero.isEmpty()) return;
  foto_ = fichero;
  // The folder is kept with a closing slash. An empty folder stays empty, since adding the slash
  // would turn it into the root; PrepararPost then stores the default photo's name instead of this
  // one.
  camino_ = carpeta.endsWith('/') || carpeta.isEmpty() ? carpeta : carpeta + '/';
  ActualizarBotonAceptar();
}

void TEditorPersonal::FijarFechaBaja(const QString& texto) {
  if (!EnEdicion(tabla_)) return;
  // Only ten characters without a blank count as a complete date, so a half-filled one is not
  // converted.
  if (texto.size() == 10 && !texto.contains(' ')) {
    FijarTexto("FECHA_BAJA", texto);
    // Read back from the field and not from the text, so the rule works on the value the row
    // really holds.
    const QDate baja = calc::Fecha(tabla_.FieldByName("FECHA_BAJA"));
    const bool indefinido = tabla_.FieldByName("TIPO_CONTRATO").AsBoolean();
    if (const std::optional<TSituacion> s = SituacionPorFechaBaja(baja, indefinido, ctx_.Hoy())) {
      tabla_.FieldByName("ESTADO_PERSONA").SetAsString(calc::Ansi(s->estado));
      tabla_.FieldByName("SITUACION").SetAsString(calc::Ansi(s->texto));
      // The member has to follow the fields, because PrepararPost writes the state again from
      // situacion_ and would undo the two lines above.
      situacion_ = s->indice;
    }
  } else {
    tabla_.FieldByName("ESTADO_PERSONA").SetAsString("0");
  }
  ActualizarBotonAceptar();
}

// Active and medical leave cannot keep a leaving date, so 0 and 1 clear it. State 2 puts back the
// date remembered when the edit began, if there was one, which lets the user go from 2 to 0 and
// return without losing it.
void TEditorPersonal::ElegirSituacion(int indice) {
  situacion_ = indice;
  if (EnEdicion(tabla_)) {
    if (indice == 0 || indice == 1) {
      tabla_.FieldByName("FECHA_BAJA").Clear();
    } else if (indice == 2 && fecha_baja_inicial_.isValid()) {
      PonerFecha(tabla_.FieldByName("FECHA_BAJA"), fecha_baja_inicial_);
    }
  }
  ActualizarBotonAceptar();
}

// Switching to indefinite sets the duration aside and switching back restores it. With a duration
// of 6, choosing indefinite remembers 6 and clears both the duration and FECHA_BAJA; choosing
// temporary again writes the 6 back, while the leaving date stays empty until it is entered or
// FijarDuracion works it out.
void TEditorPersonal::ElegirTipoContrato(bool indefinido) {
  if (!EnEdicion(tabla_)) return;
  engine::TField& duracion = tabla_.FieldByName("DURACION_CONTRATO");
  // A NULL type is written even when the choice is false; otherwise the field is touched only by a
  // real change.
  if (tabla_.FieldByName("TIPO_CONTRATO").IsNull() || tabla_.FieldByName("TIPO_CONTRATO").AsBoolean() != indefinido) {
    tabla_.FieldByName("TIPO_CONTRATO").SetAsBoolean(indefinido);
  }
  if (indefinido) {
    if (calc::Entero(duracion) > 0) {
      duracion_recordada_ = calc::Entero(duracion);
      duracion.Clear();
      tabla_.FieldByName("FECHA_BAJA").Clear();
    }
  } else if (duracion_recordada_ > 0) {
    duracion.SetAsInteger(duracion_recordada_);
  }
  ActualizarBotonAceptar();
}

bool TEditorPersonal::DuracionVisible() const {
  return tabla_.Active() && !tabla_.FieldByName("TIPO_CONTRATO").AsBoolean();
}

// Derives the leaving date from the start date: a duration of 6 puts FECHA_BAJA 182 days after
// FECHA_ALTA. A text that FijarTexto refuses, an empty one or a missing start date leaves the
// leaving date alone.
void TEditorPersonal::FijarDuracion(const QString& texto) {
  if (!EnEdicion(tabla_) || !FijarTexto("DURACION_CONTRATO", texto)) return;
  const QDate alta = calc::Fecha(tabla_.FieldByName("FECHA_ALTA"));
  if (!texto.isEmpty() && alta.isValid()) {
    PonerFecha(tabla_.FieldByName("FECHA_BAJA"), SumarMeses(alta, calc::Entero(tabla_.FieldByName("DURACION_CONTRATO"))));
  }
  ActualizarBotonAceptar();
}

// Fills the licence expiry only while it is empty. Once it has a date, a later change of validity
// does not move it; the user has to clear the expiry first to have it worked out again.
void TEditorPersonal::SalirValidez() {
  if (!EnEdicion(tabla_)) return;
  engine::TField& caduca = tabla_.FieldByName("CADUCA_PER_CON");
  const QDate actual = calc::Fecha(caduca);
  const std::optional<QDate> nueva = CaducidadPermisoCalculada(
      actual.isValid() ? std::optional<QDate>(actual) : std::nullopt, calc::Fecha(tabla_.FieldByName("FECHA_EXP")),
      calc::Fecha(tabla_.FieldByName("FECHA_RENOV")), calc::Entero(tabla_.FieldByName("VALIDEZ")));
  if (nueva) PonerFecha(caduca, *nueva);
  ActualizarBotonAceptar();
}

bool TEditorPersonal::PermisoHabilitado() const {
  return tabla_.Active() && !calc::Texto(tabla_.FieldByName("PER_CONDUCIR")).isEmpty() &&
         calc::Fecha(tabla_.FieldByName("FECHA_EXP")).isValid();
}

// Copies the row's fields as they stand, unposted changes included, so the dialog and PrepararPost
// get their expiries from the same calculation.
calc::TEstadoPersonal TEditorPersonal::Calculados() const {
  if (!tabla_.Active()) return {};
  const engine::TEngineTable& t = tabla_;
  calc::TDatosPersona p;
  p.renov_tar = calc::Fecha(t.FieldByName("RENOV_TAR"));
  p.renov_des_tar = calc::Fecha(t.FieldByName("RENOV_DES_TAR"));
  p.fecha_puntos = calc::Fecha(t.FieldByName("FECHA_PUNTOS"));
  p.fecha_cap = calc::Fecha(t.FieldByName("FECHA_CAP"));
  p.fecha_exp_cap = calc::Fecha(t.FieldByName("FECHA_EXP_CAP"));
  p.fecha_adr = calc::Fecha(t.FieldByName("FECHA_ADR"));
  p.fecha_exp_adr = calc::Fecha(t.FieldByName("FECHA_EXP_ADR"));
  p.fecha_alta = calc::Fecha(t.FieldByName("FECHA_ALTA"));
  p.validez_tar = calc::Entero(t.FieldByName("VALIDEZ_TAR"));
  p.validez_des_tar = calc::Entero(t.FieldByName("VALIDEZ_DES_TAR"));
  p.puntos = calc::Entero(t.FieldByName("PUNTOS_PER_CON"));
  p.revisar_puntos = calc::Entero(t.FieldByName("REVISAR_PUNTOS"));
  p.validez_cap = calc::Entero(t.FieldByName("VALIDEZ_CAP"));
  p.validez_adr = calc::Entero(t.FieldByName("VALIDEZ_ADR"));
  p.duracion_contrato = calc::Entero(t.FieldByName("DURACION_CONTRATO"));
  p.estado_persona = calc::Texto(t.FieldByName("ESTADO_PERSONA"));
  return calc::CalcularEstadoPersonal(p);
}

QString TEditorPersonal::RutaFoto() const { return RutaFotoPersona(camino_, foto_, estado_.RutaImagenes()); }

void TEditorPersonal::PrepararPost() {
  engine::TEngineTable& t = tabla_;
  // 1. Company and position as chosen in this editor, none when none was.
  if (empresa_ > 0) {
    t.FieldByName("EMPRESA").SetAsInteger(empresa_);
  } else {
    t.FieldByName("EMPRESA").Clear();
  }
  PonerTexto(t.FieldByName("S_EMPRESA"), empresa_ > 0 ? nombre_empresa_ : QString());
  if (cargo_ > 0) {
    t.FieldByName("CARGO").SetAsInteger(cargo_);
  } else {
    t.FieldByName("CARGO").Clear();
  }
  PonerTexto(t.FieldByName("S_CARGO"), cargo_ > 0 ? nombre_cargo_ : QString());
  // 2. The state.
  if (situacion_ >= 0 && situacion_ <= 2) {
    const TSituacion s = Situacion(situacion_);
    t.FieldByName("ESTADO_PERSONA").SetAsString(calc::Ansi(s.estado));
    t.FieldByName("SITUACION").SetAsString(calc::Ansi(s.texto));
  }
  // 3. The documents' expiries from their calculated values.
  engine::TField& puntos = t.FieldByName("PUNTOS_PER_CON");
  // Has to come before Calculados, which reads the points back from this field. NULL and values up
  // to 15 are left as they are.
  if (!puntos.IsNull() && puntos.AsInteger() > 15) puntos.SetAsInteger(PuntosValidos(puntos.AsInteger()));
  const calc::TEstadoPersonal e = Calculados();
  // An expiry that could not be calculated clears its column, so no old date survives. The
  // licence's expiry is not among these; SalirValidez fills it.
  PonerFecha(t.FieldByName("CADUCA_TAR"), e.tarjeta);
  PonerFecha(t.FieldByName("CADUCA_DES_TAR"), e.descarga);
  PonerFecha(t.FieldByName("CADUCA_PUNTOS"), e.puntos);
  PonerFecha(t.FieldByName("CADUCA_CAP"), e.cap);
  PonerFecha(t.FieldByName("CADUCA_ADR"), e.adr);
  // 4. The photo.
  const QString defecto = FotoPorDefecto(estado_.RutaImagenes());
  // The photo's name is stored only together with its folder; if either is missing the default
  // picture's name takes its place, or NULL when there is no default either.
  PonerTexto(t.FieldByName("FOTO"), foto_.isEmpty() || camino_.isEmpty() ? defecto : foto_);
  if (!camino_.isEmpty()) PonerTexto(t.FieldByName("CAMINO"), camino_);
  // 5. The sample-data flag.
  TEditorCatalogo::PrepararPost();
}

void TEditorPersonal::ActualizarAvisos() {
  using D = calc::TDocumentoPersonal;
  // Covers the same seven documents whose notice tables BorrarPersona empties; a new document has
  // to be added in both places.
  for (D d : {D::PermisoConducir, D::TarjetaTacografo, D::DescargaTarjeta, D::PuntosCarne, D::Cap, D::Contrato,
              D::Adr}) {
    calc::CaducidadDocumento(ctx_, d, estado_.CodigoPersonaActual, true);
  }
}

bool TEditorPersonal::TrasAnadir() {
  // The code the posted row received, whatever other workstations added.
  estado_.CodigoPersonaActual = tabla_.FieldByName("CODIGO").AsInteger();
  // The person is saved; a failure of the notices is shown, the editor
  // still closes (the daily update redoes them).
  try {
    calc::TConsulta(ctx_, calc::TBase::Local, {"Delete from AuxDotacionEpi"}).Ejecutar();
    // Relies on the code set above: the number guessed in TrasMostrar may belong to a row added
    // meanwhile by another workstation.
    ActualizarAvisos();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), kErrorAnadir);
  }
  return true;
}

void TEditorPersonal::EstadoAvisoPermiso() {
  const QString estado = calc::Texto(tabla_.FieldByName("ESTADO_PERSONA"));
  const char* banderas = estado == "0"   ? "Activo = True, Baja_Medica = False, Baja_Empresa = False"
                         : estado == "1" ? "Baja_Medica = True"
                         : estado == "2" ? "Baja_Empresa = True"
                                         : nullptr;
  // A state outside the three known ones leaves the notice row unchanged.
  if (banderas == nullptr) return;
  // Only one of the fixed flag texts above is joined into the statement; the person's code goes in
  // as a parameter.
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {std::string("Update CaducaPerCon Set ") + banderas + " Where Cod_Conductor = :Codigo"});
  q.Param("Codigo").SetAsInteger(estado_.CodigoPersonaActual);
  q.Ejecutar();
}

bool TEditorPersonal::Aceptar() {
  // Taken before the base method runs, so the test below uses the mode the editor was accepted in,
  // whatever that call does to modo_.
  const int modo = modo_;
  if (!TEditorCatalogo::Aceptar()) return false;
  if (modo != 2) return true;
  // The person is saved; the notices follow it.
  try {
    EstadoAvisoPermiso();
    ActualizarAvisos();
    const QString estado = calc::Texto(tabla_.FieldByName("ESTADO_PERSONA"));
    const QDate baja = calc::Fecha(tabla_.FieldByName("FECHA_BAJA"));
    // The CaducaEpi rows are updated only when the state or the leaving date differs from the
    // values remembered in TrasMostrar, and only while PantallaActual is 44.
    if (estado_.PantallaActual == 44 && (estado != estado_inicial_ || baja != fecha_baja_inicial_)) {
      calc::TConsulta q(ctx_, calc::TBase::Principal,
                        {"Update CaducaEpi Set Estado_Persona = :Estado Where Cod_Personal = :Codigo"});
      q.Param("Estado").SetAsString(calc::Ansi(estado));
      q.Param("Codigo").SetAsInteger(estado_.CodigoPersonaActual);
      q.Ejecutar();
    }
  } catch (...) {
    // The row is already posted at this point, so the error is reported and the method still
    // returns true.
    common::tExcepcion::Procesar(std::current_exception(), kErrorEditar);
  }
  return true;
}

QString TEditorPersonal::PreguntaEliminar() const { return common::MensajeBorrarConductor(); }

// The local table is emptied only after BorrarPersona has confirmed its work; if that throws,
// AuxDotacionEpi keeps its rows.
void TEditorPersonal::BorrarRegistro() {
  BorrarPersona(ctx_, tabla_.FieldByName("CODIGO").AsInteger(), tabla_);
  calc::TConsulta(ctx_, calc::TBase::Local, {"Delete from AuxDotacionEpi"}).Ejecutar();
}

void BorrarPersona(const calc::CalcContext& ctx, int codigo, engine::TEngineTable& tabla) {
  calc::TUnidadTrabajo uow(ctx);
  // Each statement passed in must contain :CodConductor, as the parameter is set every time.
  auto borrar = [&](const std::string& sql) {
    calc::TConsulta q(ctx, calc::TBase::Principal, {sql});
    q.Param("CodConductor").SetAsInteger(codigo);
    q.Ejecutar();
  };
  // Dependent rows go first and the person last, all inside the same unit of work.
  for (const char* aviso : kTablasAviso) borrar(std::string("Delete from ") + aviso + " Where Cod_Conductor = :CodConductor");
  borrar("Delete from DatosEpi Where Personal = :CodConductor");
  borrar("Delete from CaducaEpi Where Cod_Personal = :CodConductor");
  // A pending insert or edit is dropped first, so that unsaved changes are not mixed into the
  // deletion.
  if (EnEdicion(tabla)) tabla.Cancel();
  // The code is compared again because the cursor may no longer stand on this person, for instance
  // after the Cancel; another person's row must not be deleted.
  if (!tabla.IsEmpty() && tabla.FieldByName("CODIGO").AsInteger() == codigo) tabla.Delete();
  // Comes last on purpose: an exception in any step above leaves the unit of work unconfirmed.
  uow.Confirmar();
}

}  // namespace catalogos
