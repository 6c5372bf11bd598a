mkdir -p demo
printf 'Clave-Admin1\n' > demo/admin.pw
printf 'Clave-Tablas1\n' > demo/tablas.pw
build/tools/crear_bd/crear_bd --server demo/servidor --local demo/local --overwrite --today 2026-06-15 --table-password-file demo/tablas.pw --user Admin:demo/admin.pw:admin
build/tools/enginesrv/EngineSrv --folder demo/servidor --port 12005 > demo/EngineSrv.out 2> demo/EngineSrv.log &
echo $! > demo/EngineSrv.pid
until grep -q listening demo/EngineSrv.out || ! kill -0 $(cat demo/EngineSrv.pid) 2>/dev/null; do sleep 0.2; done
grep -q listening demo/EngineSrv.out || { cat demo/EngineSrv.log >&2; false; }
build/tools/engsh --remote 127.0.0.1:12005 --user Admin --password-file demo/admin.pw --table-password-file demo/tablas.pw dump DbGarvento Matriculas
build/tools/engsh --remote 127.0.0.1:12005 --user Admin --password-file demo/admin.pw --table-password-file demo/tablas.pw dump DbGarvento Matriculas --filter "KILOMETROS > 100000"
build/tools/engsh --remote 127.0.0.1:12005 --user Admin --password-file demo/admin.pw --table-password-file demo/tablas.pw sql DbGarvento "Select Codigo, Matricula, Kilometros Into Memory T from Matriculas Order By Matricula"
kill $(cat demo/EngineSrv.pid)
