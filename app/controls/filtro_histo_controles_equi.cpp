/*
 * Carries the machine history filter between its forms: ini entries, an SQL condition and a hint
 * text. Reading and saving share one section and four keys, so a key renamed in one function must
 * be renamed in the other. A zero code or an invalid date stands for no criterion, and the hint
 * leaves it out.
 */
#include "app/controls/filtro_histo_controles_equi.h"

#include "app/calc/calc_datos.h"
#include "app/controls/historico_controles_equi.h"
#include "common/controles_fecha.h"
#include "common/util_sistema.h"
#include "platform/ini_file.h"

namespace controles {

namespace {

const QString kSeccionHistoControlesEqui = QStringLiteral("HistoControlesEqui");

// The text field of a catalogue row, "" when the code is not there.
QString TextoCatalogoEqui(const calc::CalcContext& ctx, const char* tabla, const char* campo, int codigo) {
  // The table and field names are joined into the SQL text, so callers must pass fixed names; the
  // code alone travels as a parameter.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select ") + campo + " Into Memory DbC from " + tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  return q.Abrir().IsEmpty() ? QString() : calc::Texto(q.Campo(campo));
}

}  // namespace

TFiltroHistoControlesEqui LeerFiltroHistoControlesEqui(const QString& rutaIni) {
  const platform::TIniFile ini(rutaIni);
  TFiltroHistoControlesEqui f;
  f.Tipo = ini.ReadInteger(kSeccionHistoControlesEqui, "TipoControl", 0);
  f.EmpreServ = ini.ReadInteger(kSeccionHistoControlesEqui, "EmpreServ", 0);
  // When no date can be read, value_or leaves an invalid QDate, which Activo counts as no bound.
  f.Desde = common::LeerTextoFecha(ini.ReadString(kSeccionHistoControlesEqui, "FechaDel", QString())).value_or(QDate());
  f.Hasta = common::LeerTextoFecha(ini.ReadString(kSeccionHistoControlesEqui, "FechaAl", QString())).value_or(QDate());
  return f;
}

void GuardarFiltroHistoControlesEqui(const QString& rutaIni, const TFiltroHistoControlesEqui& filtro) {
  platform::TIniFile ini(rutaIni);
  ini.WriteString(kSeccionHistoControlesEqui, "TipoControl", QString::number(filtro.Tipo));
  ini.WriteString(kSeccionHistoControlesEqui, "EmpreServ", QString::number(filtro.EmpreServ));
  ini.WriteString(kSeccionHistoControlesEqui, "FechaDel", common::TextoFecha(filtro.Desde));
  ini.WriteString(kSeccionHistoControlesEqui, "FechaAl", common::TextoFecha(filtro.Hasta));
}

std::string CondicionFiltroHistoControlesEqui(int equipo, const TFiltroHistoControlesEqui& filtro) {
  std::string donde = CondicionHistoControlesEqui(equipo, filtro.Tipo, filtro.Desde, filtro.Hasta);
  if (filtro.EmpreServ > 0) {
    // The base condition may be empty, so this criterion must be able to open the clause: company
    // 7 alone gives " Where Empresa_Serv = 7", and after other criteria it adds " and Empresa_Serv
    // = 7".
    donde += (donde.empty() ? " Where " : " and ") + std::string("Empresa_Serv = ") + std::to_string(filtro.EmpreServ);
  }
  return donde;
}

QString HintFiltroHistoControlesEqui(const calc::CalcContext& ctx, const TFiltroHistoControlesEqui& filtro) {
  if (!filtro.Activo()) return {};
  QString hint = QStringLiteral("Filtro aplicado:");
  if (filtro.Tipo > 0) hint += "\nControl: " + TextoCatalogoEqui(ctx, "ControlesEqui", "CONTROL", filtro.Tipo);
  if (filtro.EmpreServ > 0) hint += "\nEmpresa: " + TextoCatalogoEqui(ctx, "EmpreServ", "EMPRESA", filtro.EmpreServ);
  if (filtro.Desde.isValid()) hint += "\nDel: " + common::TextoFecha(filtro.Desde);
  if (filtro.Hasta.isValid()) hint += "\nAl:   " + common::TextoFecha(filtro.Hasta);
  return hint;
}

}  // namespace controles
