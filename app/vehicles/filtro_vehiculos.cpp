/*
 * Holds the vehicle criteria and carries them between their two forms: CriteriosFiltroVehi for the
 * dialogs, and TFiltroVehiculos for the program state and Config.ini. Filtro and De convert one
 * into the other, and every read, save and filter text passes through them. Cumple applies the
 * criteria to a row already in memory, so a change to the rule has to be made there and in the
 * filter text alike.
 */
#include "app/vehicles/filtro_vehiculos.h"

#include "app/lists/filtros_listas.h"
#include "app/shell/filtros_guardados.h"

namespace vehicles {

namespace {

const QString kSeccion = QStringLiteral("FiltroMatri");

// Zero or less means not set and lets every value pass; criterion 7 passes only value 7.
bool CodigoCumple(int criterio, int valor) { return criterio <= 0 || criterio == valor; }
bool FechaCumple(const QDate& desde, const QDate& valor) {
  // The starting day itself passes. A row without a date fails once the criterion is set.
  return !desde.isValid() || (valor.isValid() && valor >= desde);
}

}  // namespace

const QStringList& EstadosFiltroVehi() {
  static const QStringList estados = {
      QString::fromUtf8("En Servicio"),
      QString::fromUtf8("En Taller por Accidente"),
      QString::fromUtf8("En Taller por Averia"),
      QString::fromUtf8("En Taller por Mantenimiento"),
      QString::fromUtf8("Baja Definitiva"),
      QString::fromUtf8("En Servicio y En Taller"),
  };
  return estados;
}

QString CaptionEstadoFiltroVehi(int estado) {
  const QStringList& estados = EstadosFiltroVehi();
  return estado >= 0 && estado < estados.size() ? estados[estado] : QString();
}

// A criterion counts as set only when it adds a condition to the text.
bool CriteriosFiltroVehi::Establecido() const { return !TextoFiltro().isEmpty(); }

QString CriteriosFiltroVehi::TextoFiltro() const { return app::lists::FiltroMatriculas(Filtro()); }

bool CriteriosFiltroVehi::Cumple(int empresa, const QString& estado, int tipo, int marca, int modelo,
                                 int localizacion, const QDate& fechaMatricula, const QDate& fechaAlta) const {
  bool estadoCumple = true;
  // The state is compared as text: criterion 3 matches "3" but not "03". An index outside 0 to 5,
  // such as -1, leaves the row accepted.
  if (EstadoVehi >= 0 && EstadoVehi <= 4) estadoCumple = estado == QString::number(EstadoVehi);
  if (EstadoVehi == 5) {
    estadoCumple = estado == QLatin1String("0") || estado == QLatin1String("1") || estado == QLatin1String("2") ||
                   estado == QLatin1String("3");
  }
  return CodigoCumple(CodEmpresa, empresa) && estadoCumple && CodigoCumple(TipoVehi, tipo) &&
         CodigoCumple(Marca, marca) && CodigoCumple(Modelo, modelo) && CodigoCumple(Localizacion, localizacion) &&
         FechaCumple(FechaMatricula, fechaMatricula) && FechaCumple(FechaAlta, fechaAlta);
}

// A new criterion must be added here and in De, or it is lost on the way to the program state or
// the file.
app::shell::TFiltroVehiculos CriteriosFiltroVehi::Filtro() const {
  app::shell::TFiltroVehiculos f;
  f.Empresa = CodEmpresa;
  f.Estado = EstadoVehi;
  f.SEstado = SEstadoVehi;
  f.Tipo = TipoVehi;
  f.Marca = Marca;
  f.Modelo = Modelo;
  f.Localizacion = Localizacion;
  f.FechaMatriculaDesde = FechaMatricula;
  f.FechaAltaDesde = FechaAlta;
  return f;
}

CriteriosFiltroVehi CriteriosFiltroVehi::De(const app::shell::TFiltroVehiculos& f) {
  CriteriosFiltroVehi c;
  c.CodEmpresa = f.Empresa;
  c.EstadoVehi = f.Estado;
  c.SEstadoVehi = f.SEstado;
  c.TipoVehi = f.Tipo;
  c.Marca = f.Marca;
  c.Modelo = f.Modelo;
  c.Localizacion = f.Localizacion;
  c.FechaMatricula = f.FechaMatriculaDesde;
  c.FechaAlta = f.FechaAltaDesde;
  return c;
}

CriteriosFiltroVehi CriteriosActuales(const app::shell::TEstadoPrograma& estado) {
  return CriteriosFiltroVehi::De(estado.FiltroVehiculos);
}

void EstablecerCriterios(app::shell::TEstadoPrograma& estado, const CriteriosFiltroVehi& criterios) {
  // Changes the running program only; GuardarFiltroIni writes the file.
  estado.FiltroVehiculos = criterios.Filtro();
}

CriteriosFiltroVehi LeerCriteriosFiltroVehi(const QString& configIni) {
  return CriteriosFiltroVehi::De(app::shell::LeerFiltroVehiculos(configIni));
}

void GuardarFiltroIni(const QString& configIni, const CriteriosFiltroVehi& c, const QString& kSeccion) {
  app::shell::GuardarFiltroFlota(configIni, kSeccion, app::shell::kClavesFiltroVehiculos, c.Filtro());
}

CriteriosFiltroVehi LeerCriteriosHistoVehi(const QString& configIni) {
  return CriteriosFiltroVehi::De(app::shell::LeerFiltroVehiculos(configIni, kSeccionHistoMatri));
}

void EliminarFiltroHistoVehiculos(const QString& configIni) {
  // Writes default criteria over the section, so each key gets its "not set" value.
  GuardarFiltroIni(configIni, CriteriosFiltroVehi{}, kSeccionHistoMatri);
}

}  // namespace vehicles
