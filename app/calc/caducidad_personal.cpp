/*
 * Brings a document's notice table into line with Conductores, by one routine that works from a
 * description of field names instead of code per document. CaducidadDocumento takes the
 * description from AvisoDocumento, loads the active persons in memory and puts each to Cumple;
 * EscribirAvisoPersona then writes the row, or a row that no longer applies is deleted. The writes
 * share one transaction, so an exception halfway leaves the table as it was.
 */
#include "app/calc/caducidad_personal.h"

#include <utility>

namespace calc {

namespace {

// The days to a past date are negative, so an expired document passes whatever its age, given a
// margin of 0 or more. With a margin of 30, a date 30 days ahead qualifies and one 31 days ahead
// does not; a person without a due date is out.
bool Cumple(const TAvisoDocumento& d, const engine::TDataSet& persona, const QDate& hoy, int margen) {
  const QDate vence = Fecha(persona.FieldByName(d.vence));
  if (!vence.isValid() || hoy.daysTo(vence) > margen) return false;
  const int periodo = Entero(persona.FieldByName(d.periodo));
  // With no issue date to look at, the contract needs a false TIPO_CONTRATO and a duration above
  // 0.
  if (d.fecha_guarda == nullptr) return !persona.FieldByName("TIPO_CONTRATO").AsBoolean() && periodo > 0;
  // Either one is enough: an issue date with period 0 passes, and so does period 1 without an
  // issue date.
  return Fecha(persona.FieldByName(d.fecha_guarda)).isValid() || periodo >= 1;
}

void Copiar(TTabla& avisos, const engine::TDataSet& persona, const char* campo, const char* de) {
  const engine::TField& origen = persona.FieldByName(de);
  engine::TField& destino = avisos.Campo(campo);
  if (engine::IsDateTimeType(origen.DataType()) && !Fecha(origen).isValid()) {
    destino.Clear();
  } else {
    destino.Assign(origen);
  }
}

}  // namespace

const TAvisoDocumento& AvisoDocumento(TDocumentoPersonal documento) {
  using C = app::shell::TConfig;
  // AvisoDocumento uses the enumerator's value as the index, so these rows must stand in the order
  // of TDocumentoPersonal; one out of place would send notices to another document's table.
  static const TAvisoDocumento definiciones[] = {
      {"CaducaPerCon", "CADUCA_PER_CON", "FECHA_RENOV", "VALIDEZ", &C::Dias_Per_Con,
       {{"PER_CONDUCIR", "PER_CONDUCIR"}, {"CADUCA_PER_CON", "CADUCA_PER_CON"}, {"VALIDEZ", "VALIDEZ"}}},
      {"CaducaTarCon", "CADUCA_TAR", "RENOV_TAR", "VALIDEZ_TAR", &C::Dias_Tar_Con,
       {{"FECHA_RENOV", "RENOV_TAR"}, {"CADUCA_TAR_CON", "CADUCA_TAR"}, {"VALIDEZ", "VALIDEZ_TAR"}}},
      {"CaducaDesTar", "CADUCA_DES_TAR", "RENOV_DES_TAR", "VALIDEZ_DES_TAR", &C::Dias_Des_Tar,
       {{"FECHA_RENOV", "RENOV_DES_TAR"}, {"CADUCA_DESCARGA", "CADUCA_DES_TAR"}, {"VALIDEZ", "VALIDEZ_DES_TAR"}}},
      {"CaducaPuntosCon", "CADUCA_PUNTOS", "FECHA_PUNTOS", "REVISAR_PUNTOS", &C::Dias_Puntos_Con,
       {{"PUNTOS_PER_CON", "PUNTOS_PER_CON"}, {"FECHA_PUNTOS", "FECHA_PUNTOS"}, {"CADUCA_PUNTOS", "CADUCA_PUNTOS"},
        {"REVISAR_PUNTOS", "REVISAR_PUNTOS"}}},
      {"CaducaCap", "CADUCA_CAP", "FECHA_CAP", "VALIDEZ_CAP", &C::Dias_Cap,
       {{"FECHA_CAP", "FECHA_CAP"}, {"CADUCA_CAP", "CADUCA_CAP"}, {"VALIDEZ_CAP", "VALIDEZ_CAP"}}},
      {"CaducaAdr", "CADUCA_ADR", "FECHA_ADR", "VALIDEZ_ADR", &C::Dias_Adr,
       {{"FECHA_ADR", "FECHA_ADR"}, {"CADUCA_ADR", "CADUCA_ADR"}, {"VALIDEZ_ADR", "VALIDEZ_ADR"}}},
      {"CaducaContratoPer", "FECHA_BAJA", nullptr, "DURACION_CONTRATO", &C::Dias_Contrato_Per,
       {{"FECHA_ALTA", "FECHA_ALTA"}, {"FECHA_BAJA", "FECHA_BAJA"}, {"DURACION_CONTRATO", "DURACION_CONTRATO"}}},
  };
  return definiciones[static_cast<int>(documento)];
}

void EscribirAvisoPersona(TTabla& avisos, TDocumentoPersonal documento, const engine::TDataSet& persona,
                          bool prueba_al_editar, TCamposAviso extra) {
  const int codigo = Entero(persona.FieldByName("CODIGO"));
  const bool nuevo = !avisos->Locate("COD_CONDUCTOR", codigo);
  if (nuevo) {
    avisos->Append();
  } else {
    avisos->Edit();
  }
  for (const char* campo : {"EMPRESA", "S_EMPRESA", "CONDUCTOR", "CARGO", "S_CARGO"}) {
    avisos.Campo(campo).Assign(persona.FieldByName(campo));
  }
  for (const auto& [campo, de] : AvisoDocumento(documento).campos) Copiar(avisos, persona, campo, de);
  for (const auto& [campo, de] : extra) Copiar(avisos, persona, campo, de);
  if (documento == TDocumentoPersonal::Contrato) avisos.Campo("TIPO_CONTRATO").SetAsString("Temporal");
  avisos.Campo("COD_CONDUCTOR").SetAsInteger(codigo);
  // An edited row keeps the flag it had unless the caller asks for it to be set again.
  if (nuevo || prueba_al_editar) avisos.Campo("fPRUEBA").SetAsBoolean(ValorDatosPrueba());
  avisos->Post();
}

const std::vector<TDocumentoPersonal>& DocumentosPersonal() {
  static const std::vector<TDocumentoPersonal> orden = {
      TDocumentoPersonal::PermisoConducir, TDocumentoPersonal::TarjetaTacografo, TDocumentoPersonal::DescargaTarjeta,
      TDocumentoPersonal::PuntosCarne,     TDocumentoPersonal::Cap,              TDocumentoPersonal::Adr,
      TDocumentoPersonal::Contrato};
  return orden;
}

TTablasEscritas CaducidadDocumento(const CalcContext& ctx, TDocumentoPersonal documento, int persona, bool uno) {
  const TAvisoDocumento& d = AvisoDocumento(documento);
  const QDate hoy = ctx.Hoy();
  const int margen = ctx.Config().*d.margen;
  // Declared before the table and the query, so on an exception those two are destroyed first and
  // the rollback comes last.
  TUnidadTrabajo uow(ctx);
  TTabla avisos(ctx, TBase::Principal, d.tabla);
  std::string condicion = " Where ";
  // A code of 0 or less adds no restriction even with `uno`, and the run then covers the active
  // persons as a whole.
  if (uno && persona > 0) condicion += "Codigo = " + std::to_string(persona) + " and ";
  // The parentheses matter because `and` binds tighter than `or`: without them a run for person 5
  // would also take in everyone in state '1'.
  condicion += "(Estado_Persona = '0' or Estado_Persona = '1')";
  TConsulta personas(ctx, TBase::Principal, {"Select * Into Memory BdTabla From Conductores" + condicion});
  engine::TEngineQuery& p = personas.Abrir();
  for (p.First(); !p.Eof(); p.Next()) {
    if (Cumple(d, p, hoy, margen)) {
      EscribirAvisoPersona(avisos, documento, p, true);
    } else if (avisos->Locate("COD_CONDUCTOR", Entero(p.FieldByName("CODIGO")))) {
      avisos->Delete();
    }
  }
  uow.Confirmar();
  return {d.tabla};
}

}  // namespace calc
