// The document kind the kit's tests declare: a machine's breakdown (owner
// COD_EQUIPO with its text S_EQUIPO, key COD_AVERIA, its own line tables),
// open in an editor that reserves its code at opening and posts its row at
// Accept with whatever code the engine gives.
#pragma once

#include <gtest/gtest.h>

#include "app/calc/edicion_documento.h"
#include "app/kit/lineas.h"

namespace kit::testing {

// A breakdown of a machine, open in its editor: its code reserved at
// opening, its row posted at Accept with whatever code the engine gives.
class TAveriaMaquina : public IDocumentoLineas {
 public:
  TAveriaMaquina(const calc::CalcContext& ctx, int equipo, QString nombre, QDate fecha)
      : ctx_(ctx),
        equipo_(equipo),
        nombre_(std::move(nombre)),
        fecha_(fecha),
        codigo_(calc::ReservarCodigo(ctx, "AveriasEqui")),
        edicion_(ctx, calc::TipoDocumento("AveriasEqui"), codigo_, true) {}

  calc::TEdicionDocumento& Edicion() override { return edicion_; }
  const calc::TEdicionDocumento& Edicion() const override { return edicion_; }
  int Modo() const override { return 1; }
  TPropietario Propietario() const override { return {"COD_EQUIPO", equipo_, "S_EQUIPO", nombre_}; }
  int Documento() const override { return codigo_; }
  QDate FechaDocumento() const override { return fecha_; }
  std::pair<int, QString> TallerDocumento() const override { return {taller_, "TALLER SUR"}; }
  void LineaCambiada() override { ++cambios_; }

  void Aceptar() {
    const int reservado = codigo_;
    edicion_.AntesDelStock = [this, reservado] {
      calc::TTabla t(ctx_, calc::TBase::Principal, "AveriasEqui");
      t->Append();
      t.Campo("COD_EQUIPO").SetAsInteger(equipo_);
      t.Campo("FECHAINICIO").SetAsFloat(calc::DiaMotor(fecha_));
      t->Post();
      const int dado = calc::Entero(t.Campo("CODIGO"));
      calc::ReclaveDocumentoNuevo(ctx_, edicion_, reservado, dado, {"COD_EQUIPO", equipo_});
      codigo_ = dado;
    };
    try {
      edicion_.Aceptar();
    } catch (const calc::EErrorAceptar& e) {
      ADD_FAILURE() << e.what() << ": " << e.Causa();
    }
  }

  int taller_ = 0;
  int cambios_ = 0;

 private:
  calc::CalcContext ctx_;
  int equipo_;
  QString nombre_;
  QDate fecha_;
  int codigo_;
  calc::TEdicionDocumento edicion_;
};

inline TDescripcionLineas ManoObraMaquina() {
  TDescripcionLineas d{"HorRepAverEqui", "GridHorasAverEqui", nullptr, "NOTAS", "Fecha", true,
                       "Error al editar Horas Trabajadas.", "Error al eliminar Horas Trabajadas.",
                       "La base de datos de Horas Trabajadas está vacía.", {}, {}};
  d.campo_documento = "COD_AVERIA";
  d.campo_propietario = "COD_EQUIPO";
  return d;
}

inline TDescripcionLineas TrabajoExternoMaquina() {
  TDescripcionLineas d{"RepExternaEqui", "GridRepExtEqui", nullptr, "TRABAJO", "Fecha_Ini", false,
                       "Error al editar Trabajos Externos.", "Error al eliminar Trabajos Externos.",
                       "La base de datos de Trabajos Externos está vacía.", {}, {}};
  d.campo_documento = "COD_AVERIA";
  d.campo_propietario = "COD_EQUIPO";
  d.tipo_descuento = "TIPO_DESCTO_MOB";
  d.tipo_impuesto = "TIPO_IMPUESTO_MOB";
  return d;
}

}  // namespace kit::testing
