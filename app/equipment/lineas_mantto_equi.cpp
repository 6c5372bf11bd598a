#include "app/equipment/lineas_mantto_equi.h"

#include "app/equipment/lineas_averias_equi.h"
#include "app/kit/descripciones_lineas.h"

namespace equipos {

namespace {

using kit::TDescripcionLineas;

// A new maintenance labour line starts without a tax; its amount is the
// amount typed and an edit leaves MODIFICADO alone; the list keeps no notes
// height.
TDescripcionLineas ManoObraManttoEqui() {
  TDescripcionLineas d = kit::DescripcionManoObra("HorRepManttoEqui", "GridHorManttoEqui", nullptr);
  d.campo_propietario = "COD_EQUIPO";
  d.impuesto_por_defecto = false;
  d.mano_obra = kit::ImportesImporteTecleado;
  d.marca_modificado = false;
  return d;
}

TDescripcionLineas MaterialesManttoEqui() {
  TDescripcionLineas d = kit::DescripcionMateriales("RepuManttoEqui", "GridMatManttoEqui", "RepuManttoEqui",
                                                    ColumnasMaterialesEqui());
  d.campo_propietario = "COD_EQUIPO";
  return d;
}

// A new external-work line needs its exit date, as a breakdown's does.
TDescripcionLineas TrabajoExternoManttoEqui() {
  TDescripcionLineas d = TrabajoExternoEqui("RepExtManttoEqui", "GridTrabExtMttoEqui", "TIPO_IMPU_MOB");
  d.exige_fecha_salida = true;
  return d;
}

}  // namespace

const kit::TDescripcionLineas& DescripcionLineasManttoEqui(TTipoLineasManttoEqui tipo) {
  static const TDescripcionLineas descripciones[] = {ManoObraManttoEqui(), MaterialesManttoEqui(),
                                                     TrabajoExternoManttoEqui()};
  return descripciones[static_cast<int>(tipo)];
}

}  // namespace equipos
